/*
 * Simulates the app-open advert service on top of AdvertScreen. Load settles the unit's answer at
 * once but delivers it after the simulated delay, as an AppOpenAdvert or an error. The advert's
 * Show works once and turns AdvertScreen's callbacks into the advert's own events. Failures are
 * raised through ServiceClock too, so handlers must be attached before they are due.
 */
#include "platform/sdk/AppOpenSdk.hpp"

#include <algorithm>

#include "platform/engine/Engine.hpp"
#include "platform/sdk/AdvertScreen.hpp"
#include "platform/sdk/MediationSdk.hpp"
#include "platform/sdk/SdkRecord.hpp"
#include "platform/sdk/ServiceClock.hpp"
#include "platform/sdk/Simulation.hpp"

namespace {

constexpr const char* kSdk = "AppOpen";
// In millionths of the currency: 4200 is 0.0042 USD.
constexpr std::int64_t kPaidMicros = 4200;

void Record(Engine& engine, const std::string& call, const std::string& unit, const std::string& outcome) {
  SdkRecord::Keep(engine, MediationSdk::kRecordFile,
                  {{"sdk", kSdk}, {"call", call}, {"placement", unit}, {"outcome", outcome}}, "[AppOpen]", call);
}

}  // namespace

// The advert must be owned by a shared_ptr, as those from Load are, or shared_from_this throws.
void AppOpenAdvert::Show() {
  // Each callback keeps the advert alive, so that a handler may let go of it.
  auto self = shared_from_this();
  auto fail = [this, self](std::string why) {
    ServiceClock::AnswerAfter(engine_, 0, [self, why] { self->OnAdFullScreenContentFailed.Invoke(why); });
  };
  if (shown_) {
    Record(engine_, "show", unitId_, "failed: already shown");
    fail("The ad has already been shown.");
    return;
  }
  // Set before the check below, so an advert that fails to present is used up as well.
  shown_ = true;
  if (!presents_) {
    Record(engine_, "show", unitId_, "failed to present");
    fail("Simulated failure to present");
    return;
  }
  AdvertScreen::Callbacks callbacks;
  // AdvertScreen's single `shown` stands for three events, raised in this order.
  callbacks.shown = [self] {
    self->OnAdFullScreenContentOpened.Invoke();
    self->OnAdImpressionRecorded.Invoke();
    self->OnAdPaid.Invoke("USD", kPaidMicros);
  };
  callbacks.closed = [self] { self->OnAdFullScreenContentClosed.Invoke(); };
  callbacks.failed = [self](const std::string& why) { self->OnAdFullScreenContentFailed.Invoke(why); };
  engine_.services().Get<AdvertScreen>().Show(AdvertScreen::Kind::AppOpen, kSdk, unitId_, std::move(callbacks));
}

AppOpenSdk& AppOpenSdk::Instance() { return Engine::Current().services().Get<AppOpenSdk>(); }

void AppOpenSdk::Initialize(std::function<void()> done) {
  Record(engine_, "initialize", "", "ok");
  ServiceClock::AnswerAfter(engine_, 0, std::move(done));
}

// The first request for a unit fixes its place, and units from the third on share the last tier:
// A, B, C, D give 0, 1, 2, 2, and B asked again is still 1.
int AppOpenSdk::TierOf(const std::string& unitId) {
  auto it = std::find(units_.begin(), units_.end(), unitId);
  if (it == units_.end()) it = units_.insert(units_.end(), unitId);
  return static_cast<int>(std::min<std::ptrdiff_t>(it - units_.begin(), 2));
}

void AppOpenSdk::Load(const std::string& unitId,
                      std::function<void(std::shared_ptr<AppOpenAdvert>, const std::string&)> done) {
  const Simulation::AppOpen& sim = engine_.services().Get<Simulation>().appOpen;
  // Copied now, so the answer is the one in force when Load was called.
  std::string answer = sim.tiers[TierOf(unitId)];
  ServiceClock::AnswerAfter(engine_, sim.loadSeconds, [this, unitId, answer, done = std::move(done)] {
    if (answer == "fail") {
      Record(engine_, "load", unitId, "failed: no fill");
      done(nullptr, "No fill.");
      return;
    }
    Record(engine_, "load", unitId, "loaded");
    // Any answer but "fail" loads; "showError" yields an advert whose Show then fails.
    done(std::make_shared<AppOpenAdvert>(engine_, unitId, answer != "showError"), "");
  });
}
