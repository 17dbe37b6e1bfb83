#pragma once
// The full-screen advert a simulated SDK has on screen (at most one at a time): its card, its
// countdown on real time, and the viewer. What the viewer does comes from the simulation file
// (watch to the end, close early, click, or wait), from a tap on the card, or from a script's
// "ad watch|close|click" line. The SDK hears back through the callbacks it gave, each on the main
// thread in the queue drain of the frame it happened in.

#include <functional>
#include <memory>
#include <string>

#include "platform/runtime/Object.hpp"

class AdCard;
class Engine;

class AdvertScreen {
 public:
  enum class Kind { Interstitial, Rewarded, AppOpen };
  struct Callbacks {
    std::function<void()> shown;
    std::function<void()> clicked;
    std::function<void()> rewarded;  // a rewarded video watched to the end
    std::function<void()> closed;    // dropped when the simulation loses close callbacks
    std::function<void(const std::string& error)> failed;  // it could not be shown
  };

  explicit AdvertScreen(Engine& engine);
  static AdvertScreen& Instance();

  // Puts the advert's card up. Without its card template the advert fails to show.
  void Show(Kind kind, std::string sdk, std::string placement, Callbacks callbacks);
  bool OnScreen() const { return static_cast<bool>(current_); }
  // "watch" (to the end), "close" or "click"; false when no advert is on screen.
  bool Act(const std::string& action);

  static const char* TemplatePath(Kind kind);

 private:
  struct Showing;
  void Finish(bool watchedToEnd);
  void EarnReward();
  void Post(std::function<void()> callback) const;
  void Record(const Showing& advert, const std::string& call, const std::string& outcome) const;
  double Elapsed() const;

  Engine& engine_;
  std::shared_ptr<Showing> current_;
  long shows_ = 0;
};
