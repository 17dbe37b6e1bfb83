/*
 * Tests the connection and opens the retry panel when the test fails. CheckAndReport sends or
 * joins a request, and the completion callback opens the panel, either directly or through a
 * routine that waits out the advert cover. Three members carry the state between calls: the
 * request, whether its result will be reported, and whether a panel is already waiting.
 */
#include "framework/startup/ConnectionProbe.hpp"

#include <utility>

#include "framework/ads/AdsNotAvailable.hpp"
#include "framework/startup/CheckConnection.hpp"

#include "platform/content/Instantiate.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/content/Resources.hpp"
#include "platform/content/Template.hpp"
#include "platform/net/Web.hpp"
#include "platform/runtime/World.hpp"
#include "platform/sdk/Simulation.hpp"

namespace Korvan {

std::string ConnectionProbe::Address() const {
  const auto& simulated = Engine::Current().services().Get<Simulation>().network.probeUrl;
  return simulated ? *simulated : probeUrl;
}

std::shared_ptr<HttpRequest> ConnectionProbe::Send() {
  // A finished request is replaced, so its old result is not handed out as a new answer.
  if (!inFlight_ || inFlight_->Done()) inFlight_ = Web::Get(Address());
  return inFlight_;
}

void ConnectionProbe::CheckAndReport() {
  Log::Info("checking connection....");
  auto request = Send();
  if (reporting_) return;  // the probe in flight reports for this move too
  // Set before OnDone, so that a callback run at once would still leave it false.
  reporting_ = true;
  Ref<ConnectionProbe> self(this);
  request->OnDone([self](const HttpResult& result) {
    if (!self) return;
    self->reporting_ = false;
    if (Connected(result)) return;
    Log::Info("lost connection");
    if (LoadingAdsCanvas::Covers()) {
      // exchange returns the old value, so a second failure under the same cover starts no second
      // routine.
      if (!std::exchange(self->panelWaits_, true)) self->StartRoutine(self->OpenPanelUncovered());
      return;
    }
    self->OpenPanel();
  });
}

void ConnectionProbe::OpenPanel() {
  if (FindObjectOfType<CheckConnection>()) return;  // the open panel stays the one
  if (auto panel = Resources::Load<Template>(kPanelPath)) Instantiate(panel);
}

Routine ConnectionProbe::OpenPanelUncovered() {
  co_await WaitUntil([] { return !LoadingAdsCanvas::Covers(); });
  panelWaits_ = false;
  OpenPanel();
}

void ConnectionProbe::Reflect(TypeBuilder<ConnectionProbe>& t) {
  t.Field("probeUrl", &ConnectionProbe::probeUrl);
}

}  // namespace Korvan

REGISTER_COMPONENT(Korvan::ConnectionProbe)
