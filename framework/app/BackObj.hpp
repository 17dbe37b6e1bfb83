#pragma once
// A closable popup: while shown it is on its scene's back stack (BaseScene), plays its optional
// show and hide clips, and closes through its close button or the back key. Closing takes it off
// the stack, plays the hide clip, runs `actionDoOff` (the popup's own close, when code set one)
// and deactivates the object `timeAnimClose` seconds of real time later.

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "platform/animation/ClipAnimation.hpp"
#include "platform/routine/Routine.hpp"
#include "platform/runtime/Component.hpp"
#include "platform/runtime/Event.hpp"
#include "platform/ui/Button.hpp"

template <typename T>
class TypeBuilder;

namespace Korvan {

class BackObj : public Behaviour {
 public:
  using ActionDelegate = std::function<void()>;
  static constexpr const char* SHOW_STRING = "Show";
  static constexpr const char* HIDE_STRING = "Hide";

  Ref<Button> closeBtn;
  Ref<ClipAnimation> animPopUp;  // the object's clip player, added when a clip is authored
  std::shared_ptr<const AnimationClip> popUpShow;
  std::shared_ptr<const AnimationClip> popUpHide;
  ActionDelegate delegateOnThisPopUpShow;  // run once at the next show
  ActionDelegate delegateOnThisPopUpHide;  // run once at the next hide
  std::vector<std::string> nameClips;
  bool allowBack = true;
  float timeAnimClose = 0;
  ActionDelegate actionDoOff;
  // Set when closing starts, cleared at each show: a close asked for again meanwhile does nothing.
  bool isDoOffed = false;

  // The length of the hide clip in seconds; 0 without one.
  float getHideLenght() const { return popUpHide ? popUpHide->length() : 0.0f; }

  void ShowStack();
  void DoOff();
  // Closes at once: off the stack and deactivated, no clip and no actionDoOff.
  void DoOffNotDelay();
  void PlayAnim(const std::string& name);

  static void Reflect(TypeBuilder<BackObj>& t);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Routine Closing();

  EventToken closeToken_{};
  bool listening_ = false;
};

}  // namespace Korvan
