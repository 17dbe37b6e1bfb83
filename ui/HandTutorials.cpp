/*
 * Counts Update calls to step through the pictures, then leaves `index` past the last one, which
 * keeps Update idle until Restart's fade-in ends and sets it back to 0.
 */
#include "ui/HandTutorials.hpp"

#include "common/Timer.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/runtime/World.hpp"
#include "platform/ui/TweenShortcuts.hpp"

namespace {

constexpr float kHandFade = 0.5f;

}  // namespace

void HandTutorials::Awake() { image = GetComponent<Image>(); }

void HandTutorials::Update() {
  // Also covers an empty picture list, which never gets past this line.
  if (index >= static_cast<int>(sprites.size())) return;
  if (++frame < spritePerFrame) return;
  if (image) image->sprite = sprites[index];
  frame = 0;
  if (++index < static_cast<int>(sprites.size())) return;
  if (loop) Restart();
  if (destroyOnEnd) Destroy(&gameObject());
}

// Holds the last picture, fades out, and fades back in `delay` seconds after it to play again.
void HandTutorials::Restart() {
  if (!image) return;
  Ref<HandTutorials> self(this);
  // The fade-out below runs from 0.5 s to 1 s after the last picture. With a `delay` of 2 the
  // fade-in starts at 2 s and the pictures at 2.5 s.
  Zevra::Common::Timer::DelayedCall(delay, [self] {
    if (!self || !self->image) return;
    Tweens::Fade(*self->image, 1, kHandFade).OnComplete([self] {
      if (self) self->index = 0;
    });
  });
  Tweens::Fade(*image, 0, kHandFade).SetDelay(kHandFade);
}

void HandTutorials::Reflect(TypeBuilder<HandTutorials>& t) {
  t.Field("sprites", &HandTutorials::sprites)
      .Field("spritePerFrame", &HandTutorials::spritePerFrame)
      .Field("loop", &HandTutorials::loop)
      .Field("destroyOnEnd", &HandTutorials::destroyOnEnd)
      .Field("delay", &HandTutorials::delay)
      .Field("rate", &HandTutorials::rate);
}

REGISTER_COMPONENT(HandTutorials)
