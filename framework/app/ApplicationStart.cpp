/*
 * Registers the message bus at engine start and clears the framework's services on scene unload.
 */
#include "framework/app/ApplicationStart.hpp"

#include "framework/app/MessageRouter.hpp"
#include "framework/app/ServiceFactory.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/runtime/StartHooks.hpp"

namespace Korvan {

RUN_AT_START(ApplicationStart::OnStartBeforeSceneLoad);

void ApplicationStart::OnStartBeforeSceneLoad() { RegisterSceneEvent(); }

void ApplicationStart::RegisterSceneEvent() {
  ServiceFactory::Instance().RegisterSingleton<MessageRouter>();
  Engine::Current().world().sceneUnloaded.Subscribe([](const Scene&) {
    // The router is looked up through the registry, so its handlers are dropped before the
    // registry itself is reset.
    if (auto router = ServiceFactory::Instance().Resolve<MessageRouter>()) router->Reset();
    ServiceFactory::Instance().Reset();
  });
}

}  // namespace Korvan
