/*
 * Runs the retry panel: a click starts Probe, which waits for the shared request and then either
 * readies the panel for another try or destroys its object. The checking flag keeps clicks during
 * a probe from starting a second one.
 */
#include "framework/startup/CheckConnection.hpp"

#include "framework/startup/ConnectionProbe.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/log/Log.hpp"
#include "platform/runtime/GameObject.hpp"
#include "platform/runtime/World.hpp"

namespace Korvan {

void CheckConnection::Start() {
  if (load) load->SetActive(false);
  if (!button) {
    Log::Error("CheckConnection on '" + gameObject().name() +
               "': no retry button, the panel cannot close");
    return;
  }
  retryToken_ = button->onClick.AddListener([this] { Retry(); });
}

void CheckConnection::OnDestroy() {
  // Without a button no listener was added; a button destroyed before the panel needs no removal.
  if (button) button->onClick.RemoveListener(retryToken_);
}

void CheckConnection::Retry() {
  if (!checking) StartRoutine(Probe());
}

Routine CheckConnection::Probe() {
  auto request = ConnectionProbe::Instance()->Send();
  if (load) load->SetActive(true);
  checking = true;
  co_await WaitRequest(request);
  if (!ConnectionProbe::Connected(request->Result())) {
    Log::Warning("CheckConnection: still no connection (" + request->Result().error + ")");
    if (load) load->SetActive(false);
    checking = false;
    co_return;
  }
  // checking stays true on this path, so a click that arrives before the object is gone starts
  // nothing.
  Destroy(&gameObject());
}

void CheckConnection::Reflect(TypeBuilder<CheckConnection>& t) {
  t.Field("button", &CheckConnection::button)
      .Field("load", &CheckConnection::load)
      .Field("checking", &CheckConnection::checking);
}

}  // namespace Korvan

REGISTER_COMPONENT(Korvan::CheckConnection)
