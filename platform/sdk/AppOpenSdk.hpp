#pragma once
// Our layer for the app-open advert SDK: initialise, load one advert for an advert unit, and the
// loaded advert's show with its callbacks (opened, closed, failed to present, impression, paid).
// It simulates the service: the n-th distinct unit asked for is the n-th tier of the simulation
// file's appOpen.tiers (fill, fail, or showError: loads, then fails to present); the shown advert
// is a card (AdvertScreen). Calls and outcomes go to "<data-dir>/ads.jsonl" like the mediation's.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Event.hpp"

class Engine;

class AppOpenAdvert : public std::enable_shared_from_this<AppOpenAdvert> {
 public:
  Event<> OnAdFullScreenContentOpened;
  Event<> OnAdFullScreenContentClosed;
  Event<const std::string&> OnAdFullScreenContentFailed;
  Event<> OnAdImpressionRecorded;
  Event<const std::string&, std::int64_t> OnAdPaid;  // currency code, value in micro-units

  AppOpenAdvert(Engine& engine, std::string unitId, bool presents)
      : engine_(engine), unitId_(std::move(unitId)), presents_(presents) {}
  const std::string& unitId() const { return unitId_; }
  void Show();

 private:
  Engine& engine_;
  std::string unitId_;
  bool presents_;
  bool shown_ = false;
};

class AppOpenSdk {
 public:
  static constexpr const char* kTestUnitId = "ca-app-pub-3940256099942544/9257395921";

  explicit AppOpenSdk(Engine& engine) : engine_(engine) {}
  static AppOpenSdk& Instance();

  void Initialize(std::function<void()> done);
  void SetiOSAppPauseOnBackground(bool pause) { pauseOnBackground_ = pause; }
  // done(advert, "") or done(null, error) on the main thread, later.
  void Load(const std::string& unitId,
            std::function<void(std::shared_ptr<AppOpenAdvert>, const std::string& error)> done);

 private:
  int TierOf(const std::string& unitId);

  Engine& engine_;
  bool pauseOnBackground_ = false;
  std::vector<std::string> units_;  // in the order first asked for
};
