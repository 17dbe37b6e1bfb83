/*
 * Shows the win text, then offers the way to the next level. Init starts the typing and hides
 * Next, and the end of the typing calls RevealNext. Show arms the button and clones the effect;
 * BtnNext disarms it, hides the popup and moves the game on.
 */
#include "ui/WinPopup.hpp"

#include "core/GameManager.hpp"
#include "framework/ads/Advertisements.hpp"
#include "platform/content/Instantiate.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/content/Resources.hpp"
#include "platform/log/Log.hpp"
#include "platform/ui/TweenShortcuts.hpp"
#include "ui/FreeBrain.hpp"

namespace {

constexpr float kTypeSeconds = 1;
constexpr float kNextPopSeconds = 0.25f;

}  // namespace

UIPopup* WinPopup::Init(const std::vector<std::any>& param) {
  std::string text = TextParameter(param, 0);
  if (!titleWin) {
    Log::Error("WinPopup on '" + name() + "': no label to show the win text");
    // Without a label no typing will ever finish, so Next is offered at once; otherwise the player
    // could be left without it.
    RevealNext();
    return UIPopup::Init(param);
  }
  Tweens::Kill(titleWin.get());  // a text still typing from an earlier show
  titleWin->text.clear();
  // Next waits for the text: offered at once, it was tapped before the answer was read.
  if (nextButton) nextButton->SetActive(false);
  Ref<WinPopup> self(this);
  // Next starts to pop in after 1 second of typing and reaches full size 0.25 seconds later.
  Tweens::Typewriter(*titleWin, std::move(text), kTypeSeconds).OnComplete([self] {
    if (self) self->RevealNext();
  });
  return UIPopup::Init(param);
}

void WinPopup::RevealNext() {
  // A button that is already active stays as it is, so the pop does not play twice.
  if (!nextButton || nextButton->activeSelf()) return;
  nextButton->SetActive(true);
  Transform& button = nextButton->transform();
  button.SetLocalScale(Vector3(0, 0, 0));
  Tweens::Scale(button, 1.0f, kNextPopSeconds).SetEase(Ease::OutBack);
}

void WinPopup::Show() {
  canPress = true;
  ShowEffect();
  UIPopup::Show();
}

void WinPopup::Hide() {
  CLearEffect();
  UIPopup::Hide();
}

void WinPopup::ShowEffect() {
  // Showing twice without a hide would otherwise leave two clones, with only the newer one still
  // referenced.
  CLearEffect();
  if (!effect) {
    Log::Error("WinPopup on '" + name() + "': no celebration effect is set");
    return;
  }
  GameObject* clone = Instantiate(effect->gameObject(), &transform());
  if (!clone) return;
  clone->SetActive(true);
  clone->transform().SetAsFirstSibling();  // behind the popup's content
  effectClone_ = clone;
  winAnimation.skeletonAnimation = clone->GetComponent<SkeletonGraphic>();
  winAnimation.Play();
}

void WinPopup::CLearEffect() {
  if (effectClone_) Destroy(effectClone_.get());
  effectClone_ = {};
}

void WinPopup::BtnNext() {
  // Only Show sets canPress again, so a second tap during the close motion cannot skip a level.
  if (!canPress) return;
  canPress = false;
  Hide();
  GameManager::Instance()->NextLevel();
  Resources::UnloadUnusedAssets();
  Korvan::Ads::Advertisements::Instance()->ShowInterstitial({}, "", true);
}

void WinPopup::GetFreeBrain() { FreeBrain::Request(); }

void WinPopup::Reflect(TypeBuilder<WinPopup>& t) {
  t.Base<UIPopup>();
  t.Field("winAnimation", &WinPopup::winAnimation)
      .Field("effect", &WinPopup::effect)
      .Field("titleWin", &WinPopup::titleWin)
      .Field("adsButton", &WinPopup::adsButton)
      .Field("nextButton", &WinPopup::nextButton)
      .Field("nextPos", &WinPopup::nextPos);
  t.Method("BtnNext", &WinPopup::BtnNext).Method("GetFreeBrain", &WinPopup::GetFreeBrain);
}

REGISTER_COMPONENT(WinPopup)
