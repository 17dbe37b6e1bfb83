/*
 * Plays one motion at a time for a popup, either authored tweens chosen by key or a built-in scale
 * with a backdrop fade. Show and Hide first stop what is running, then start the new motion and
 * keep its handle for the next stop. The caller's callback runs when the motion ends, which is how
 * UIPopup knows when to close.
 */
#include "ui/UIAnimation.hpp"

#include <memory>
#include <utility>

#include "platform/content/Reflect.hpp"
#include "platform/log/Log.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/TweenShortcuts.hpp"

namespace {

constexpr float kBackdropShown = 0.5f;

// Calls `callback` once the authored tweens had `duration` to play.
Tween Wait(const Object& owner, float duration, std::function<void()> callback) {
  // The tween moves a number nobody else reads, so only its length and its end matter. Both
  // closures share ownership because they outlive this call.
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
  // With nothing to animate the callback still runs, at once, so a popup waiting for its close
  // motion is not left open.
  if (!animated) {
    done();
    return;
  }
  // The start scale is forced: a hide cut at scale 0.4 by a new show restarts from 0, not from
  // 0.4.
  animated->SetLocalScale(Vector3(from, from, from));
  motion_ = Tweens::Scale(*animated, to, duration).SetEase(ease).OnComplete(done);
  // Only a popup with a separate panel has a backdrop to fade; otherwise the object itself is
  // being scaled.
  if (!isChild) return;
  if (Image* backdrop = gameObject().GetComponent<Image>())
    backdrop_ = Tweens::Fade(*backdrop, backdropAlpha, duration);
}

void UIAnimation::StopRunning() {
  motion_.Kill();
  backdrop_.Kill();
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
  Run(Animated(), 0, 1, durationShow, Ease::OutBack, kBackdropShown, std::move(callback));
}

void UIAnimation::Hide(std::function<void()> callback) {
  StopRunning();
  if (!hideKey.empty()) {
    // The keys are copied so that the closure does not read this component, which the callback may
    // destroy.
    std::string hide = hideKey, show = showKey;
    Tweens::Play(hide);
    motion_ = Wait(*this, durationHide, [callback = std::move(callback), hide, show] {
      // The callback closes the popup before the rewinds put the authored tweens back to their
      // start, ready for the next show.
      if (callback) callback();
      Tweens::Rewind(hide);
      if (!show.empty()) Tweens::Rewind(show);
    });
    return;
  }
  // For a popup opened by authored tweens but closed by the built-in motion, the show is rewound
  // before the shrink from 1 to 0 begins.
  if (!showKey.empty()) Tweens::Rewind(showKey);
  Run(Animated(), 1, 0, durationHide, Ease::Linear, 0, std::move(callback));
}

void UIAnimation::Reflect(TypeBuilder<UIAnimation>& t) {
  t.Field("isChild", &UIAnimation::isChild)
      .Field("durationShow", &UIAnimation::durationShow)
      .Field("durationHide", &UIAnimation::durationHide)
      .Field("showKey", &UIAnimation::showKey)
      .Field("hideKey", &UIAnimation::hideKey);
}

REGISTER_COMPONENT(UIAnimation)
