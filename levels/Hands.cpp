/*
 * Animates two hint hands. HandSwipe runs by itself as a chain of tweens, each started when the
 * one before completes, while its Update only shows or hides the picture. FakeHand has no such
 * loop: its Update reacts to the press, the hold and the release.
 */
#include "levels/Hands.hpp"

#include "levels/Mechanics.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/input/Input.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/TweenShortcuts.hpp"

namespace {

constexpr float kPressFade = 0.1f;
constexpr float kReleaseFade = 0.5f;

}  // namespace

void HandSwipe::Start() {
  if (!graphic) {
    Mechanics::ReportError(*this, "graphic", "no hand picture is set; no swipe is shown");
    return;
  }
  Vector3 at = graphic->transform().position();
  originPos = {at.x, at.y};
  Glide();
}

// One round of an endless loop: glide, fade out, return to `originPos`, then start again from the
// last callback.
void HandSwipe::Glide() {
  Transform& hand = graphic->transform();
  Vector3 end;
  if (customPos) {
    end = customPos->transform().position();
  } else {
    Vector2 step = SwipeEx::Direction(_swipeDirection) * range;
    end = hand.position() + Vector3{step.x, step.y, 0};
  }
  // The callbacks run later, when the hand or its picture may be gone, so they hold a reference
  // they can test instead of a bare `this`.
  Ref<HandSwipe> self(this);
  Tweens::Move(hand, end, duration).SetEase(Ease::InOutQuad).OnComplete([self] {
    if (!self || !self->graphic) return;
    Tweens::Fade(*self->graphic, 0, kFade).OnComplete([self] {
      if (!self || !self->graphic) return;
      // The jump back happens while the picture is invisible; the fade-in then runs alongside the
      // next glide.
      self->graphic->transform().SetPosition({self->originPos.x, self->originPos.y, 0});
      Tweens::Fade(*self->graphic, 1, kFade);
      self->Glide();
    });
  });
}

void HandSwipe::Update() {
  if (!graphic) return;
  if (Input::GetMouseButtonDown(0)) graphic->gameObject().SetActive(false);
  if (Input::GetMouseButtonUp(0)) graphic->gameObject().SetActive(true);
}

// The glide moves the transform and the fades act on the renderer, so tweens are stopped for both
// the object and the picture.
void HandSwipe::OnDestroy() {
  if (!graphic) return;
  Tweens::Kill(&graphic->gameObject());
  Tweens::Kill(&*graphic);
}

void HandSwipe::Reflect(TypeBuilder<HandSwipe>& t) {
  t.Field("_swipeDirection", &HandSwipe::_swipeDirection)
      .Field("range", &HandSwipe::range)
      .Field("duration", &HandSwipe::duration)
      .Field("graphic", &HandSwipe::graphic)
      .Field("customPos", &HandSwipe::customPos);
}

void FakeHand::Update() {
  if (!image) return;
  if (Input::GetMouseButtonDown(0)) {
    // Ends a fade-out left from the last release, which would otherwise pull the alpha against the
    // new fade-in.
    Tweens::Kill(&*image);
    Ref<FakeHand> self(this);
    Tweens::Fade(*image, 1, kPressFade).OnComplete([self] {
      if (self && self->image) self->image->sprite = self->click;
    });
  }
  if (Input::GetMouseButton(0)) {
    Vector3 pointer = Input::mousePosition();
    // The pointer is in screen pixels, while the image needs a position in the UI's world.
    image->transform().SetPosition(ScreenToUiWorld({pointer.x, pointer.y}));
  }
  if (Input::GetMouseButtonUp(0)) {
    image->sprite = nonClick;
    Tweens::Fade(*image, 0, kReleaseFade);
  }
}

void FakeHand::Reflect(TypeBuilder<FakeHand>& t) {
  t.Field("image", &FakeHand::image)
      .Field("nonClick", &FakeHand::nonClick)
      .Field("click", &FakeHand::click);
}

REGISTER_COMPONENT(HandSwipe)
REGISTER_COMPONENT(FakeHand)
