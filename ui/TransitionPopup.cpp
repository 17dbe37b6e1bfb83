/*
 * Chains a fade in, a centre action and a fade out through completion callbacks: StartTransition
 * calls Show, whose end runs the action and calls Hide, whose end hides the popup and reports
 * completion. Both fades read the shared duration field. Without an image the same steps run at
 * once, inside the call.
 */
#include "ui/TransitionPopup.hpp"

#include <exception>

#include "platform/content/Reflect.hpp"
#include "platform/log/Log.hpp"
#include "platform/ui/TweenShortcuts.hpp"

UIPopup* TransitionPopup::Init(const std::vector<std::any>&) { return this; }

TransitionPopup* TransitionPopup::SetDuration(float value) {
  duration = value;
  return this;
}

void TransitionPopup::SetOpacity(float alpha) {
  if (image) image->color.a = alpha;
}

void TransitionPopup::Show(std::function<void()> onComplete) {
  // The cover is made clear before it is activated, so an opaque image left from earlier use
  // cannot flash up.
  SetOpacity(0);
  gameObject().SetActive(true);
  if (!image) {
    // Nothing to fade, so the cover is "up" at once: the caller's actions must still run.
    Log::Error("TransitionPopup: no cover image is set");
    if (onComplete) onComplete();
    return;
  }
  Tweens::Fade(*image, 1, duration).OnComplete([onComplete] {
    if (onComplete) onComplete();
  });
}

void TransitionPopup::Hide(std::function<void()> onComplete) {
  SetOpacity(1);
  if (!image) {
    Log::Error("TransitionPopup: no cover image is set");
    UIPopup::Hide();
    if (onComplete) onComplete();
    return;
  }
  // The base hide waits for the fade because it may deactivate or destroy the cover. onComplete is
  // held by the closure and runs even if the cover is gone by then.
  Tweens::Fade(*image, 0, duration).OnComplete([self = Ref<TransitionPopup>(this), onComplete] {
    if (self) self->UIPopup::Hide();
    if (onComplete) onComplete();
  });
}

void TransitionPopup::StartTransition(float d, std::function<void()> onCenter, std::function<void()> onComplete) {
  // Stored rather than passed on, because Hide reads it again after the centre action.
  duration = d;
  Show([self = Ref<TransitionPopup>(this), onCenter, onComplete] {
    // Whatever happens at the centre, the cover must lift again.
    if (onCenter) {
      try {
        onCenter();
      } catch (const std::exception& e) {
        Log::Error(std::string("TransitionPopup: the action at the centre failed: ") + e.what());
      }
    }
    if (self) self->Hide(onComplete);
  });
}

void TransitionPopup::Reflect(TypeBuilder<TransitionPopup>& t) {
  t.Base<UIPopup>();
  t.Field("image", &TransitionPopup::image).Field("duration", &TransitionPopup::duration);
}

REGISTER_COMPONENT(TransitionPopup)
