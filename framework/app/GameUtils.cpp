/*
 * Forwards raise, add and remove calls to the message bus, which Router looks up anew each time.
 * When no bus is found, the call is logged and dropped. MessageSubscription removes its handler by
 * the same route.
 */
#include "framework/app/GameUtils.hpp"

#include <string>

#include "platform/log/Log.hpp"
#include "platform/runtime/TypeName.hpp"

namespace Korvan {

std::shared_ptr<MessageRouter> GameUtils::Router(std::string_view use, const std::type_info& type) {
  auto router = ServiceFactory::Instance().Resolve<MessageRouter>();
  if (!router)
    Log::Error("No message bus is registered: cannot " + std::string(use) + " " +
               DemangledName(type));
  return router;
}

void GameUtils::RaiseMessage(const std::any& msg) {
  if (auto router = Router("raise", msg.type())) router->RaiseMessage(msg);
}

void GameUtils::AddHandler(MessageDelegate callback) {
  if (auto router = Router("add a handler for", callback.messageType()))
    router->AddHandler(std::move(callback));
}

void GameUtils::RemoveHandler(const MessageDelegate& callback) {
  if (auto router = Router("remove a handler for", callback.messageType()))
    router->RemoveHandler(callback);
}

void MessageSubscription::Dispose() {
  if (!handler_) return;
  // Removal works by equality with the stored copy; once that is reset, a second Dispose does
  // nothing.
  GameUtils::RemoveHandler(*handler_);
  handler_.reset();
}

}  // namespace Korvan
