/*
 * Runs a simulated full-screen advert from its card going up to its last callback. Show fills
 * current_, puts up the card and sets timers for the simulated viewer; those timers and the card's
 * buttons both go through Act. Finish empties current_, takes the card down and reports the close.
 * Callbacks are posted through ServiceClock instead of being called on the spot, so a handler does
 * not run in the middle of a state change here.
 */
#include "platform/sdk/AdvertScreen.hpp"

#include <cmath>

#include "platform/content/Instantiate.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/runtime/World.hpp"
#include "platform/sdk/AdCard.hpp"
#include "platform/sdk/MediationSdk.hpp"
#include "platform/sdk/SdkRecord.hpp"
#include "platform/sdk/ServiceClock.hpp"
#include "platform/sdk/Simulation.hpp"

namespace {
// When a viewer who closes or clicks does so.
constexpr double kViewerReacts = 1;
}  // namespace

struct AdvertScreen::Showing {
  // Tells this advert from later ones, so that a timer left over from it cannot act on its
  // successor.
  long id;
  Kind kind;
  std::string sdk;
  std::string placement;
  Callbacks callbacks;
  double shownAt;
  // Copied when the advert is shown, so its countdown keeps the same length throughout.
  double seconds;
  // Set at most once, by EarnReward; Finish reads it to decide on a reward after the close.
  bool rewarded = false;
  Ref<GameObject> card;
};

AdvertScreen::AdvertScreen(Engine& engine) : engine_(engine) {}

AdvertScreen& AdvertScreen::Instance() { return Engine::Current().services().Get<AdvertScreen>(); }

const char* AdvertScreen::TemplatePath(Kind kind) {
  switch (kind) {
    case Kind::Interstitial: return "Ads/Interstitial";
    case Kind::Rewarded: return "Ads/Rewarded";
    case Kind::AppOpen: return "Ads/AppOpen";
  }
  return "";
}

// Empty callbacks are dropped here, so an SDK may leave out those it does not need.
void AdvertScreen::Post(std::function<void()> callback) const {
  if (callback) ServiceClock::AnswerAfter(engine_, 0, std::move(callback));
}

void AdvertScreen::Record(const Showing& advert, const std::string& call, const std::string& outcome) const {
  SdkRecord::Keep(engine_, MediationSdk::kRecordFile,
                  {{"sdk", advert.sdk}, {"call", call}, {"placement", advert.placement}, {"outcome", outcome}},
                  "[" + advert.sdk + "]", call);
}

// Real time, so a game paused through its time scale does not stop the countdown.
double AdvertScreen::Elapsed() const {
  return current_ ? engine_.time().realtimeSinceStartup() - current_->shownAt : 0;
}

void AdvertScreen::Show(Kind kind, std::string sdk, std::string placement, Callbacks callbacks) {
  if (current_) {
    Log::Warning("[" + sdk + "] an advert is already on screen; this one is not shown");
    Post([failed = callbacks.failed] { if (failed) failed("another advert is on screen"); });
    return;
  }
  auto card = engine_.content().Load<Template>(TemplatePath(kind));
  if (!card) {
    // The loader has said which template is missing; the game goes on without this advert.
    Post([failed = callbacks.failed] { if (failed) failed("no advert card"); });
    return;
  }
  const Simulation::Mediation& sim = engine_.services().Get<Simulation>().mediation;
  // Filled before the card exists, because the card's status and closable functions read it.
  current_ = std::make_shared<Showing>(Showing{++shows_, kind, std::move(sdk), std::move(placement),
                                               std::move(callbacks), engine_.time().realtimeSinceStartup(),
                                               sim.adSeconds, false, {}});
  GameObject* object = Instantiate(card);
  // The advert must survive a scene change while it is up.
  DontDestroyOnLoad(object);
  current_->card = Ref<GameObject>(object);
  if (auto* view = object->GetComponent<AdCard>()) {
    // These functions check current_ because the card may still ask after Finish has emptied it.
    view->status = [this, kind] {
      double left = std::max(0.0, current_ ? current_->seconds - Elapsed() : 0);
      // Rounds up, so 4.2 s left reads 5 and "Close" appears only at zero. The small subtraction
      // keeps float noise such as 3.0000000001 from reading 4.
      int whole = static_cast<int>(std::ceil(left - 1e-9));
      if (kind == Kind::Rewarded)
        return current_ && current_->rewarded ? std::string("Reward earned") : "Reward in " + std::to_string(whole) + " s";
      return whole > 0 ? "Close in " + std::to_string(whole) + " s" : std::string("Close");
    };
    // A rewarded video may be closed at any moment, at the cost of the reward; the other kinds
    // must run their time first.
    view->closable = [this, kind] { return kind == Kind::Rewarded || Elapsed() >= (current_ ? current_->seconds : 0); };
    view->act = [this](const std::string& action) { Act(action); };
  }
  Record(*current_, "show", "shown");
  Post(current_->callbacks.shown);

  // The countdown, then what the simulated viewer does.
  long id = current_->id;
  auto at = [this, id](double seconds, std::function<void()> what) {
    ServiceClock::AnswerAfter(engine_, seconds, [this, id, what = std::move(what)] {
      if (current_ && current_->id == id) what();
    });
  };
  // The reward comes with time alone, even if the viewer does nothing. With 5 s adverts, a "close"
  // viewer leaves at 1 s and the reward timer then finds its advert gone; with 0.5 s adverts the
  // close comes at 0.5 s.
  if (kind == Kind::Rewarded) at(sim.adSeconds, [this] { EarnReward(); });
  if (sim.viewer == "watch") at(sim.adSeconds, [this] { Act("watch"); });
  if (sim.viewer == "close") at(std::min(kViewerReacts, sim.adSeconds), [this] { Act("close"); });
  // A click leaves the advert up, so a second timer is needed to end it.
  if (sim.viewer == "click") {
    at(std::min(kViewerReacts, sim.adSeconds), [this] { Act("click"); });
    at(sim.adSeconds, [this] { Act("watch"); });
  }
}

// Reached both from the timer and from "watch"; the `rewarded` check makes the second arrival do
// nothing.
void AdvertScreen::EarnReward() {
  if (!current_ || current_->kind != Kind::Rewarded || current_->rewarded) return;
  current_->rewarded = true;
  const std::string& order = engine_.services().Get<Simulation>().mediation.rewardCallback;
  Record(*current_, "reward", order == "afterClose" ? "earned, callback after the close" : "earned");
  // "beforeClose" posts the reward only here and "afterClose" only in Finish; with another value
  // both places post it.
  if (order != "afterClose") Post(current_->callbacks.rewarded);
}

bool AdvertScreen::Act(const std::string& action) {
  if (!current_) return false;
  if (action == "click") {
    Record(*current_, "click", "clicked");
    Post(current_->callbacks.clicked);
  } else if (action == "watch") {
    // Must come before Finish, which reads `rewarded`. It also gives the reward when "watch"
    // arrives before the countdown has run out.
    EarnReward();
    Finish(true);
  } else if (action == "close") {
    Finish(false);
  } else {
    return false;
  }
  return true;
}

void AdvertScreen::Finish(bool watchedToEnd) {
  // Taken out of current_ first, so OnScreen is already false when the callbacks run and a close
  // handler can show the next advert.
  std::shared_ptr<Showing> done = std::move(current_);
  current_.reset();
  if (done->card) Destroy(done->card.get());
  const Simulation::Mediation& sim = engine_.services().Get<Simulation>().mediation;
  bool lost = sim.closeCallback == "never";
  Record(*done, "close", std::string(watchedToEnd ? "watched" : "closed early") + (lost ? ", close callback lost" : ""));
  // A lost close callback withholds only this call: the card is gone and a reward due after the
  // close is still posted.
  if (!lost) Post(done->callbacks.closed);
  if (done->rewarded && sim.rewardCallback != "beforeClose") Post(done->callbacks.rewarded);
}
