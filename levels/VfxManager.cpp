/*
 * Loads effect templates by name and runs the life of a placed effect: Awake starts the growth,
 * and Start launches the routine that waits, fades the sprites and destroys the object.
 */
#include "levels/VfxManager.hpp"

#include <algorithm>

#include "platform/content/Reflect.hpp"
#include "platform/content/Resources.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/runtime/World.hpp"
#include "platform/ui/TweenShortcuts.hpp"

AssetLoad<Template> VfxManager::GetVfx(const std::string& name) {
  AssetLoad<Template> loaded = Engine::Current().content().TryLoad<Template>("Vfx/" + name);
  if (!loaded.asset) loaded.error = "no effect 'Vfx/" + name + "' (" + loaded.error + ")";
  return loaded;
}

void VfxLifetime::Awake() {
  // Grown from nothing from the frame it is placed in, never shown whole for a frame first.
  Tweens::Scale(transform(), Vector3{}, popIn).From().SetEase(Ease::OutBack);
}

void VfxLifetime::Start() { StartRoutine(Live()); }

Routine VfxLifetime::Live() {
  // With the defaults this waits 0.5 s, then fades for 0.3 s, 0.8 s in total. A fadeOut longer
  // than lifetime clamps the wait to 0, so the effect then lasts fadeOut seconds.
  co_await WaitForSeconds(std::max(0.0f, lifetime - fadeOut));
  for (SpriteRenderer* sprite : gameObject().GetComponentsInChildren<SpriteRenderer>())
    Tweens::Fade(*sprite, 0, fadeOut);
  co_await WaitForSeconds(fadeOut);
  Destroy(&gameObject());
}

void VfxLifetime::Reflect(TypeBuilder<VfxLifetime>& t) {
  t.Field("lifetime", &VfxLifetime::lifetime)
      .Field("popIn", &VfxLifetime::popIn)
      .Field("fadeOut", &VfxLifetime::fadeOut);
}

REGISTER_COMPONENT(VfxLifetime)
