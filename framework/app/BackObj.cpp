/*
 * Runs a popup from enable to disable and keeps its place on BaseScene's back stack in step with
 * that. OnEnable pushes it; DoOff sets isDoOffed and starts Closing, which takes it off the stack,
 * plays the hide clip and deactivates it after a wait. Deactivation leads to OnDisable, which
 * unhooks the button and runs the one-shot hide delegate.
 */
#include "framework/app/BackObj.hpp"

#include <algorithm>

#include "framework/app/BaseScene.hpp"
#include "platform/content/Reflect.hpp"

namespace Korvan {

void BackObj::Awake() {
  animPopUp = GetComponent<ClipAnimation>();
  if (!animPopUp && (popUpShow || popUpHide)) animPopUp = gameObject().AddComponent<ClipAnimation>();
  auto add = [this](const std::shared_ptr<const AnimationClip>& clip, const char* name) {
    if (!clip) return;
    animPopUp->AddClip(clip, name);
    nameClips.emplace_back(name);
  };
  add(popUpShow, SHOW_STRING);
  add(popUpHide, HIDE_STRING);
}

void BackObj::OnEnable() {
  isDoOffed = false;
  PlayAnim(SHOW_STRING);
  BaseScene::AddNewBackObj(this);
  if (closeBtn) {
    closeBtn->interactable = true;
    if (!listening_) closeToken_ = closeBtn->onClick.AddListener([this] { DoOff(); });
    listening_ = true;
  }
  // The field is emptied before the call, so a delegate that sets another one for the next show
  // does not have it wiped.
  if (auto show = std::exchange(delegateOnThisPopUpShow, nullptr)) show();
}

void BackObj::OnDisable() {
  if (closeBtn && listening_) closeBtn->onClick.RemoveListener(closeToken_);
  listening_ = false;
  // Hidden by other means than its own close: it must not stay on the stack and swallow the key.
  BaseScene::Remove(this);
  if (auto hide = std::exchange(delegateOnThisPopUpHide, nullptr)) hide();
}

void BackObj::ShowStack() { gameObject().SetActive(true); }

void BackObj::DoOff() {
  if (isDoOffed || !gameObject().activeInHierarchy()) return;
  isDoOffed = true;
  StartRoutine(Closing());
}

void BackObj::DoOffNotDelay() {
  if (isDoOffed) return;
  BaseScene::Remove(this);
  gameObject().SetActive(false);
}

void BackObj::PlayAnim(const std::string& name) {
  if (animPopUp && std::find(nameClips.begin(), nameClips.end(), name) != nameClips.end())
    animPopUp->Play(name);
}

Routine BackObj::Closing() {
  if (closeBtn) closeBtn->interactable = false;
  // Taken off before the wait, so a back key pressed during the hide clip reaches the popup
  // beneath. OnDisable's later Remove then normally finds no entry, and the empty-stack action is
  // not run twice.
  BaseScene::Remove(this);
  PlayAnim(HIDE_STRING);
  if (actionDoOff) actionDoOff();
  // The wait is its own authored value, not the clip's length, so a shorter one cuts the clip off.
  co_await WaitForSecondsRealtime(timeAnimClose);
  gameObject().SetActive(false);
}

void BackObj::Reflect(TypeBuilder<BackObj>& t) {
  t.Field("closeBtn", &BackObj::closeBtn)
      .Field("popUpShow", &BackObj::popUpShow)
      .Field("popUpHide", &BackObj::popUpHide)
      .Field("allowBack", &BackObj::allowBack)
      .Field("timeAnimClose", &BackObj::timeAnimClose)
      .Method("DoOff", &BackObj::DoOff)
      .Method("ShowStack", &BackObj::ShowStack);
}

}  // namespace Korvan

REGISTER_COMPONENT(Korvan::BackObj)
