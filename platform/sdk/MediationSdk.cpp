/*
 * Plays the advert service: a load request waits on the engine's clock through Later, then changes
 * a stock or the banner, records the outcome and raises an event. Interstitials and rewarded
 * videos share Load, and each has a Stock that goes from None to Loading to Ready and back to None
 * when shown. Init has to complete before an interstitial can load or a banner can appear, and it
 * starts the first rewarded load itself. Delayed work holds this, so the object must outlive it.
 */
#include "platform/sdk/MediationSdk.hpp"

#include <nlohmann/json.hpp>

#include "platform/content/Instantiate.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/runtime/World.hpp"
#include "platform/sdk/AdCard.hpp"
#include "platform/sdk/AdvertScreen.hpp"
#include "platform/sdk/SdkRecord.hpp"
#include "platform/sdk/ServiceClock.hpp"
#include "platform/sdk/Simulation.hpp"
#include "platform/ui/RectTransform.hpp"

namespace {

using Fill = Simulation::Fill;
constexpr const char* kSdk = "Mediation";
constexpr const char* kBannerCard = "Ads/Banner";
constexpr const char* kInterstitialPlacement = "DefaultInterstitial";
constexpr const char* kRewardedPlacement = "DefaultRewardedVideo";
constexpr const char* kBannerPlacement = "DefaultBanner";

MediationSdk::Error LoadError(Fill fill) {
  return fill == Fill::noFill ? MediationSdk::Error{509, "No ads to show"}
                              : MediationSdk::Error{520, "Load failed: network error"};
}

}  // namespace

std::string MediationSdk::ImpressionRecord::ToString() const {
  return "ImpressionData: auctionId: " + auctionId + ", adUnit: " + adUnit + ", country: " + country +
         ", placement: " + placement + ", adNetwork: " + adNetwork +
         ", revenue: " + (revenue ? std::to_string(*revenue) : std::string("none"));
}

MediationSdk::MediationSdk(Engine& engine) : engine_(engine) {}

MediationSdk& MediationSdk::Instance() { return Engine::Current().services().Get<MediationSdk>(); }

void MediationSdk::Record(const std::string& call, const std::string& placement, const std::string& outcome) const {
  SdkRecord::Keep(engine_, kRecordFile, {{"sdk", kSdk}, {"call", call}, {"placement", placement}, {"outcome", outcome}},
                  "[Mediation]", call);
}

void MediationSdk::Later(double seconds, std::function<void()> work) const {
  ServiceClock::AnswerAfter(engine_, seconds, std::move(work));
}

void MediationSdk::SetConsent(bool consent) {
  consent_ = consent;
  Record("setConsent", "", consent ? "true" : "false");
}

std::string MediationSdk::AdvertiserId() const { return "00000000-0000-4000-8000-000000000000"; }

void MediationSdk::ValidateIntegration() {
  Log::Info("[Mediation] integration check: simulated SDK " + std::string(kVersion) + ", no adapters missing");
  Record("validateIntegration", "", "ok");
}

void MediationSdk::Init(const std::string& appKey) {
  if (appKey.empty()) {
    Log::Error("[Mediation] cannot start: no application key");
    Record("init", "", "refused: no application key");
    return;
  }
  // starting_ covers the wait until the delayed step runs; without it a second Init in that time
  // would raise onInitializationCompleted twice.
  if (initialized_ || starting_) {
    Record("init", "", "already started");
    return;
  }
  starting_ = true;
  // consent_ has three states, so an answer not yet given is recorded apart from a refusal;
  // SetConsent has to come before Init to show here.
  Record("init", "", consent_ ? (*consent_ ? "consent true" : "consent false") : "no consent given");
  Later(engine_.services().Get<Simulation>().mediation.initSeconds, [this] {
    starting_ = false;
    // Set before the event so that a listener can call LoadInterstitial from inside it and not be
    // refused.
    initialized_ = true;
    Record("initialized", "", "ok");
    onInitializationCompleted.Invoke();
    LoadRewardedVideo();
  });
}

void MediationSdk::LoadInterstitial() {
  if (!initialized_) {
    Record("loadInterstitial", kInterstitialPlacement, "failed: not initialised");
    Later(0, [this] { onInterstitialLoadFailed.Invoke({510, "SDK not initialised"}); });
    return;
  }
  // A repeated call starts no second load and raises no event of its own; if a load is under way,
  // its ending raises the one event.
  if (interstitial_ != Stock::None) {
    Record("loadInterstitial", kInterstitialPlacement, interstitial_ == Stock::Ready ? "already ready" : "already loading");
    return;
  }
  Load(interstitial_, engine_.services().Get<Simulation>().mediation.interstitial, "loadInterstitial",
       kInterstitialPlacement, [this](const Error* error) {
         if (error) onInterstitialLoadFailed.Invoke(*error);
         else onInterstitialReady.Invoke();
       });
}

// Takes the stock by reference and writes to it after the wait, so pass a member, not a local.
// done gets null for success, else a pointer to an error that lives just for that call. The fill
// is the one read when the load was asked for.
void MediationSdk::Load(Stock& stock, Fill fill, const char* call, const char* placement,
                        std::function<void(const Error*)> done) {
  stock = Stock::Loading;
  Later(engine_.services().Get<Simulation>().mediation.loadSeconds, [this, &stock, fill, call, placement, done] {
    // showError loads normally and fails at the show, so it ends in Ready here just as fill does;
    // other values end in None.
    bool loads = fill == Fill::fill || fill == Fill::showError;
    stock = loads ? Stock::Ready : Stock::None;
    Error error = LoadError(fill);
    Record(call, placement, loads ? "ready" : "failed: " + error.description);
    done(loads ? nullptr : &error);
  });
}

bool MediationSdk::IsInterstitialReady() const { return interstitial_ == Stock::Ready; }

bool MediationSdk::FullScreenAdvertOnScreen() const { return engine_.services().Get<AdvertScreen>().OnScreen(); }

void MediationSdk::ShowInterstitial() {
  Fill fill = engine_.services().Get<Simulation>().mediation.interstitial;
  if (interstitial_ != Stock::Ready || fill == Fill::showError) {
    Error error = interstitial_ != Stock::Ready ? Error{509, "No interstitial ready"} : Error{520, "Show failed"};
    interstitial_ = Stock::None;
    Record("showInterstitial", kInterstitialPlacement, "failed: " + error.description);
    Later(0, [this, error] { onInterstitialShowFailed.Invoke(error); });
    return;
  }
  // Spent before the advert opens: one load pays for one show, and a second call meanwhile gets
  // the not-ready error.
  interstitial_ = Stock::None;
  AdvertScreen::Callbacks callbacks;
  callbacks.shown = [this] {
    onInterstitialShowSucceeded.Invoke();
    Impression("interstitial", kInterstitialPlacement);
  };
  callbacks.clicked = [this] { onInterstitialClicked.Invoke(); };
  callbacks.closed = [this] { onInterstitialClosed.Invoke(); };
  callbacks.failed = [this](const std::string& why) { onInterstitialShowFailed.Invoke({520, why}); };
  engine_.services().Get<AdvertScreen>().Show(AdvertScreen::Kind::Interstitial, kSdk, kInterstitialPlacement,
                                         std::move(callbacks));
}

// The SDK keeps a rewarded video loaded by itself once it has started.
void MediationSdk::LoadRewardedVideo() {
  if (rewarded_ != Stock::None) return;
  Load(rewarded_, engine_.services().Get<Simulation>().mediation.rewarded, "loadRewardedVideo", kRewardedPlacement,
       [this](const Error* error) {
         // A failed load raises nothing; the stock is None again, and the next ShowRewardedVideo
         // call fails and then asks for a new load.
         if (!error) onRewardedVideoReady.Invoke();
       });
}

bool MediationSdk::IsRewardedVideoAvailable() const { return rewarded_ == Stock::Ready; }

void MediationSdk::ShowRewardedVideo() {
  Fill fill = engine_.services().Get<Simulation>().mediation.rewarded;
  if (rewarded_ != Stock::Ready || fill == Fill::showError) {
    Error error = rewarded_ != Stock::Ready ? Error{509, "No rewarded video available"} : Error{520, "Show failed"};
    // A load under way keeps its Loading state, so the LoadRewardedVideo call below does not start
    // a second one beside it.
    if (rewarded_ == Stock::Ready) rewarded_ = Stock::None;
    Record("showRewardedVideo", kRewardedPlacement, "failed: " + error.description);
    Later(0, [this, error] {
      onRewardedVideoShowFailed.Invoke(error);
      LoadRewardedVideo();
    });
    return;
  }
  rewarded_ = Stock::None;
  AdvertScreen::Callbacks callbacks;
  callbacks.shown = [this] { Impression("rewarded_video", kRewardedPlacement); };
  // The click and the reward both name the placement the video was shown for.
  const RewardPlacement placement{kRewardedPlacement, "Virtual Item", 1};
  callbacks.clicked = [this, placement] { onRewardedVideoClicked.Invoke(placement); };
  callbacks.rewarded = [this, placement] { onRewardedVideoRewarded.Invoke(placement); };
  callbacks.closed = [this] { onRewardedVideoClosed.Invoke(); };
  callbacks.failed = [this](const std::string& why) { onRewardedVideoShowFailed.Invoke({520, why}); };
  engine_.services().Get<AdvertScreen>().Show(AdvertScreen::Kind::Rewarded, kSdk, kRewardedPlacement, std::move(callbacks));
  // The next video starts loading without waiting for this one to close. This needs rewarded_ to
  // be None already, or LoadRewardedVideo would return at once.
  LoadRewardedVideo();
}

void MediationSdk::LoadBanner(bool bottom) {
  // A request takes a number, and DestroyBanner raises the counter too. Load 1 followed by a
  // destroy leaves the counter at 2, so the delayed step of load 1 finds 1 != 2 and ends without a
  // banner or an event.
  long load = ++bannerLoads_;
  const Simulation::Mediation& sim = engine_.services().Get<Simulation>().mediation;
  Fill fill = sim.banner;
  Record("loadBanner", kBannerPlacement, bottom ? "requested at the bottom" : "requested at the top");
  Later(sim.loadSeconds, [this, load, fill, bottom] {
    if (load != bannerLoads_) return;  // destroyed or asked again meanwhile
    // initialized_ is read after the wait, so a banner asked for before the start has completed
    // still loads if it completes in time.
    if (fill != Fill::fill || !initialized_) {
      Error error = !initialized_ ? Error{510, "SDK not initialised"}
                    : fill == Fill::showError ? Error{520, "Banner failed to display"}
                                              : LoadError(fill);
      Record("loadBanner", kBannerPlacement, "failed: " + error.description);
      onBannerLoadFailed.Invoke(error);
      return;
    }
    // A banner still there is reused: a repeated load moves it to the wanted edge and raises the
    // events again, without a second card.
    if (!banner_) {
      auto card = engine_.content().Load<Template>(kBannerCard);
      if (!card) {
        Record("loadBanner", kBannerPlacement, "failed: no banner card");
        onBannerLoadFailed.Invoke({520, "no banner card"});
        return;
      }
      GameObject* object = Instantiate(card);
      DontDestroyOnLoad(object);
      banner_ = Ref<GameObject>(object);
      if (auto* view = object->GetComponent<AdCard>())
        view->act = [this](const std::string& action) {
          if (action != "click") return;
          Record("clickBanner", kBannerPlacement, "clicked");
          Later(0, [this] { onBannerClicked.Invoke(); });
        };
    }
    // The card's strip is authored at the bottom of the screen.
    auto* view = banner_->GetComponent<AdCard>();
    // A card lacking the view, its click object or the RectTransform stays where it was authored
    // and still counts as shown.
    if (RectTransform* strip = view && view->click ? view->click->GetComponent<RectTransform>() : nullptr) {
      float edge = bottom ? 0.0f : 1.0f;
      // The pivot moves with the anchors so that the strip extends inward from its edge: at the
      // top all three are 1, and it reaches downward.
      strip->anchorMin.y = strip->anchorMax.y = strip->pivot.y = edge;
    }
    Record("loadBanner", kBannerPlacement, "shown");
    onBannerLoaded.Invoke();
    Impression("banner", kBannerPlacement);
  });
}

void MediationSdk::DestroyBanner() {
  ++bannerLoads_;
  Record("destroyBanner", kBannerPlacement, banner_ ? "destroyed" : "no banner");
  if (banner_) Destroy(banner_.get());
  banner_.Reset();
}

void MediationSdk::OnApplicationPause(bool paused) { Record("onApplicationPause", "", paused ? "paused" : "resumed"); }

void MediationSdk::Impression(const std::string& adUnit, const std::string& placement) {
  double revenue = engine_.services().Get<Simulation>().mediation.revenue;
  // The counter rises before use, so the first id is sim-auction-1. A revenue of 0 or less becomes
  // no value, and then the JSON text has no revenue key at all.
  ImpressionRecord record{"sim-auction-" + std::to_string(++impressions_), adUnit, "US", placement, "Simulated",
                          revenue > 0 ? std::optional<double>(revenue) : std::nullopt, ""};
  nlohmann::ordered_json all = {{"auctionId", record.auctionId}, {"adUnit", adUnit}, {"country", record.country},
                                {"placement", placement}, {"adNetwork", record.adNetwork}};
  if (record.revenue) all["revenue"] = *record.revenue;
  record.allData = all.dump();
  Record("impressionData", placement, record.revenue ? "revenue " + std::to_string(*record.revenue) : "no revenue");
  // record is a local, so a listener that wants to keep it must copy it.
  onImpressionDataReady.Invoke(record);
}
