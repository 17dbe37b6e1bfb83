/*
 * Plays a popup's opening and closing in one of three ways, chosen in this order: authored tweens
 * when a key is set, sliding pieces when slideToEdges is on, otherwise a scale of the panel with a
 * backdrop fade. Show and Hide both stop whatever still runs before starting, so one motion at a
 * time owns the tween fields. The caller's callback comes at the end of the motion, and is dropped
 * if another Show or Hide cuts in.
 */
#include "ui/UIAnimation.hpp"

#include <cmath>
#include <memory>
#include <utility>

#include "platform/content/Reflect.hpp"
#include "platform/log/Log.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/TweenShortcuts.hpp"

namespace {

constexpr float kBackdropShown = 0.5f;

// Calls `callback` once the authored tweens had `duration` to play.
Tween Wait(const Object& owner, float duration, std::function<void()> callback) {
  // The value drives nothing visible; the tween serves as a timer that StopRunning can kill along
  // with its callback.
  auto step = std::make_shared<float>(0.0f);
  return Tweens::To([step] { return *step; }, [step](float v) { *step = v; }, 1.0f, duration)
      .SetTarget(&owner)
      .OnComplete(std::move(callback));
}

}  // namespace

Transform* UIAnimation::Animated() {
  if (!isChild) return &transform();
  // A child destroyed this frame is still listed until the frame ends.
  for (int i = 0; i < transform().childCount(); ++i) {
    Transform* child = transform().GetChild(i);
    if (Ref<GameObject>(&child->gameObject())) return child;
  }
  Log::Error("UIAnimation on '" + name() + "': isChild is set but it has no panel (first child)");
  return nullptr;
}

void UIAnimation::Run(Transform* animated, float from, float to, float duration, Ease ease,
                      float backdropAlpha, std::function<void()> callback) {
  auto done = [callback = std::move(callback)] {
    if (callback) callback();
  };
  // Without a panel the callback still runs, at once, so a caller waiting for the end of the
  // motion is not left hanging.
  if (!animated) {
    done();
    return;
  }
  animated->SetLocalScale(Vector3(from, from, from));
  motion_ = Tweens::Scale(*animated, to, duration).SetEase(ease).OnComplete(done);
  // Without isChild the object itself is what scales, so there is no separate backdrop to fade.
  if (!isChild) return;
  if (Image* backdrop = gameObject().GetComponent<Image>())
    fade_ = Tweens::Fade(*backdrop, backdropAlpha, duration);
}

const std::vector<UIAnimation::Piece>& UIAnimation::Pieces() {
  // Measured once and kept: a later measurement could catch a piece in mid-slide and take that for
  // its rest position. Children added afterwards do not slide.
  if (piecesFound_) return pieces_;
  piecesFound_ = true;
  std::vector<Transform*> found;
  if (isChild)
    found = transform().children();
  else
    found.push_back(&transform());
  for (Transform* t : found) {
    auto* rect = t->gameObject().GetComponent<RectTransform>();
    if (!rect) continue;
    // Towards the edge its anchors lean to; one centred or stretched over the height stays.
    float anchor = (rect->anchorMin.y + rect->anchorMax.y) / 2;
    // Anchors at 1 and 1 average 1 and send the piece up, 0 and 0 send it down, while 0 and 1
    // average 0.5 and leave it in place.
    if (anchor == 0.5f) continue;
    Vector2 rest = rect->anchoredPosition();
    // A top piece resting at y -40 with height 120 gets 160, so it slides out to y 120.
    float away = std::abs(rest.y) + rect->rect().height;
    pieces_.push_back({Ref<RectTransform>(rect), rest, anchor > 0.5f ? away : -away});
  }
  return pieces_;
}

void UIAnimation::Slide(float out, float duration, Ease ease, std::function<void()> callback) {
  for (const Piece& piece : Pieces()) {
    if (!piece.rect) continue;
    RectTransform& rect = *piece.rect;
    // The tween's functions hold a Ref because a piece can be destroyed during the slide.
    Ref<RectTransform> held = piece.rect;
    slides_.push_back(Tweens::To([held] { return held ? held->anchoredPosition() : Vector2{}; },
                                 [held](Vector2 at) {
                                   if (held) held->SetAnchoredPosition(at);
                                 },
                                 piece.rest + Vector2{0, piece.away * out}, duration)
                          .SetEase(ease)
                          .SetTarget(&rect.gameObject()));
  }
  if (auto* group = GetComponent<CanvasGroup>()) {
    // Nothing on the way out takes a press.
    group->interactable = out == 0;
    fade_ = Tweens::Fade(*group, 1 - out, duration).SetEase(ease);
  }
  // The end is timed separately from the slides, so the callback comes even when there are no
  // pieces and no CanvasGroup.
  motion_ = Wait(*this, duration, [callback = std::move(callback)] {
    if (callback) callback();
  });
}

void UIAnimation::StopRunning() {
  motion_.Kill();
  fade_.Kill();
  for (Tween& slide : slides_) slide.Kill();
  slides_.clear();
}

void UIAnimation::Show(std::function<void()> callback) {
  // A show cuts a close that is still running, so its end no longer hides the popup.
  StopRunning();
  if (!showKey.empty()) {
    Tweens::Play(showKey);
    motion_ = Wait(*this, durationShow, [callback = std::move(callback)] {
      if (callback) callback();
    });
    return;
  }
  if (slideToEdges) {
    // From past the edges when it was hidden; a hide still running turns back where it is.
    if (!gameObject().activeInHierarchy()) {
      for (const Piece& piece : Pieces())
        if (piece.rect) piece.rect->SetAnchoredPosition(piece.rest + Vector2{0, piece.away});
      if (auto* group = GetComponent<CanvasGroup>()) group->alpha = 0;
    }
    Slide(0, durationShow, Ease::OutCubic, std::move(callback));
    return;
  }
  Run(Animated(), 0, 1, durationShow, Ease::OutBack, kBackdropShown, std::move(callback));
}

void UIAnimation::Hide(std::function<void()> callback) {
  StopRunning();
  if (!hideKey.empty()) {
    // Copied because the callback may destroy this popup, and the rewinds after it still need both
    // keys.
    std::string hide = hideKey, show = showKey;
    Tweens::Play(hide);
    motion_ = Wait(*this, durationHide, [callback = std::move(callback), hide, show] {
      // The callback goes first so that it can hide the popup before the rewinds put the authored
      // tweens back to their start.
      if (callback) callback();
      Tweens::Rewind(hide);
      if (!show.empty()) Tweens::Rewind(show);
    });
    return;
  }
  // With a show key but no hide key, the authored opening is rewound first and the closing falls
  // to the slide or the scale below.
  if (!showKey.empty()) Tweens::Rewind(showKey);
  if (slideToEdges) {
    Slide(1, durationHide, Ease::InQuad, std::move(callback));
    return;
  }
  Run(Animated(), 1, 0, durationHide, Ease::Linear, 0, std::move(callback));
}

void UIAnimation::Reflect(TypeBuilder<UIAnimation>& t) {
  t.Field("isChild", &UIAnimation::isChild)
      .Field("durationShow", &UIAnimation::durationShow)
      .Field("durationHide", &UIAnimation::durationHide)
      .Field("showKey", &UIAnimation::showKey)
      .Field("hideKey", &UIAnimation::hideKey)
      .Field("slideToEdges", &UIAnimation::slideToEdges);
}

REGISTER_COMPONENT(UIAnimation)
