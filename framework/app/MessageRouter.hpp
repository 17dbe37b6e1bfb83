#pragma once
// The framework's message bus. A message's type is its topic: raising a message calls every
// handler added for exactly that type (not for a base type), in the order they were added.
// Handlers may add and remove handlers and raise messages while they run: a removal waits until
// the outermost raising has ended, and a handler added meanwhile first hears the next message.

#include <any>
#include <map>
#include <typeindex>
#include <utility>
#include <vector>

#include "framework/app/MessageDelegate.hpp"
#include "framework/app/ServiceFactory.hpp"

namespace Korvan {

class MessageRouter : public IMultiSceneSingleton {
 public:
  struct MessageHandler {
    const void* Target() const { return Delegate.Target(); }
    MessageDelegate Delegate;
  };

  // Adding the same delegate again does nothing.
  void AddHandler(MessageDelegate callback);
  void RemoveHandler(const MessageDelegate& callback);
  // A handler that throws is logged and ends this message's delivery; the publisher never sees it.
  void RaiseMessage(const std::any& msg);
  // Drops every handler of every type.
  void Reset();
  // Waits one frame.
  Routine HandleNewSceneLoaded() override;

 private:
  void ApplyPendingRemovals();

  std::map<std::type_index, std::vector<MessageHandler>> handlers;
  std::vector<MessageDelegate> pendingRemovals;  // each applies to its own message type's list
  int raisingDepth = 0;                          // raisings in progress, nested ones included
};

}  // namespace Korvan
