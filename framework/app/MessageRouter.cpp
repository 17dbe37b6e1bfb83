/*
 * Stores handlers in one list per message type and delivers each message from a copy of its list.
 * raisingDepth counts nested deliveries; while it is above zero, removals are queued, and the
 * outermost RaiseMessage applies them at its end.
 */
#include "framework/app/MessageRouter.hpp"

#include <algorithm>
#include <exception>
#include <string>

#include "platform/log/Log.hpp"
#include "platform/runtime/TypeName.hpp"

namespace Korvan {

namespace {

auto FindDelegate(std::vector<MessageRouter::MessageHandler>& list,
                  const MessageDelegate& callback) {
  return std::find_if(list.begin(), list.end(), [&](const MessageRouter::MessageHandler& h) {
    return h.Delegate == callback;
  });
}

}  // namespace

void MessageRouter::AddHandler(MessageDelegate callback) {
  auto& list = handlers[callback.messageType()];
  if (FindDelegate(list, callback) != list.end()) return;
  list.push_back({std::move(callback)});
}

void MessageRouter::RemoveHandler(const MessageDelegate& callback) {
  auto found = handlers.find(callback.messageType());
  if (found == handlers.end()) return;
  auto entry = FindDelegate(found->second, callback);
  if (entry == found->second.end()) return;
  // The entry stays listed until the queue is applied. If a handler of one message raises another,
  // the depth runs 1, 2, 1, 0, and the queue is applied only at 0.
  if (raisingDepth > 0)
    pendingRemovals.push_back(callback);
  else
    found->second.erase(entry);
}

void MessageRouter::RaiseMessage(const std::any& msg) {
  auto found = handlers.find(msg.type());
  if (found == handlers.end()) return;
  // A copy: handlers may change the lists while this one is delivered.
  auto snapshot = found->second;
  auto failed = [&msg](const std::string& error) {
    Log::Error("Exception while raising message " + DemangledName(msg.type()) + ": " + error);
  };
  ++raisingDepth;
  try {
    // The target is tested just before its call, so a component destroyed by an earlier handler of
    // the same message is skipped.
    for (auto& handler : snapshot)
      if (!handler.Delegate.TargetGone()) handler.Delegate.Invoke(msg);
  } catch (const std::exception& e) {
    failed(e.what());
  } catch (...) {
    failed("unknown error");
  }
  // Removals asked for during a failed delivery still apply: they were requested.
  if (--raisingDepth == 0) ApplyPendingRemovals();
}

// Looks each entry up afresh, since one delegate may be queued twice: the first pass erases it and
// the second finds nothing.
void MessageRouter::ApplyPendingRemovals() {
  for (auto& callback : pendingRemovals) {
    auto found = handlers.find(callback.messageType());
    if (found == handlers.end()) continue;
    auto entry = FindDelegate(found->second, callback);
    if (entry != found->second.end()) found->second.erase(entry);
  }
  pendingRemovals.clear();
}

void MessageRouter::Reset() { handlers.clear(); }

Routine MessageRouter::HandleNewSceneLoaded() { co_await NextFrame{}; }

}  // namespace Korvan
