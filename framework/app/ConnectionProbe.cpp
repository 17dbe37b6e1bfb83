/*
 * Sends the probe request and interprets its outcome. A caller can take the request from Send and
 * wait for it, or call CheckAndReport, which returns without waiting and reacts in the completion
 * callback. Both ways go through Address.
 */
#include "framework/app/ConnectionProbe.hpp"

#include "platform/content/Instantiate.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/content/Resources.hpp"
#include "platform/content/Template.hpp"
#include "platform/net/Web.hpp"
#include "platform/sdk/Simulation.hpp"

namespace Korvan {

std::string ConnectionProbe::Address() const {
  // Looked up on each call, so a changed simulation address applies from the next Send.
  const auto& simulated = Engine::Current().Extension<Simulation>().network.probeUrl;
  return simulated ? *simulated : probeUrl;
}

std::shared_ptr<HttpRequest> ConnectionProbe::Send() const { return Web::Get(Address()); }

void ConnectionProbe::CheckAndReport() {
  Log::Info("checking connection....");
  Send()->OnDone([](const HttpResult& result) {
    if (Connected(result)) return;
    Log::Info("lost connection");
    if (auto panel = Resources::Load<Template>(kPanelPath)) Instantiate(panel);
  });
}

void ConnectionProbe::Reflect(TypeBuilder<ConnectionProbe>& t) {
  t.Field("probeUrl", &ConnectionProbe::probeUrl);
}

}  // namespace Korvan

REGISTER_COMPONENT(Korvan::ConnectionProbe)
