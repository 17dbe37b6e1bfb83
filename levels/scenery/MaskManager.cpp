/*
 * Listens for level creation from Awake to OnDestroy and swaps the overlay's sprite each time.
 */
#include "levels/scenery/MaskManager.hpp"

#include "common/Utils.hpp"
#include "core/LevelManager.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/log/Log.hpp"

void MaskManager::Awake() {
  levelCreated_ = LevelManager::OnLevelCreated().Subscribe([this] { RandomMask(); });
}

// The subscribed lambda holds this, so it must be removed before the object goes, or the next
// level would call into a dead one.
void MaskManager::OnDestroy() { LevelManager::OnLevelCreated().Unsubscribe(levelCreated_); }

void MaskManager::RandomMask() {
  if (!mask) {
    Log::Warning("MaskManager: no overlay sprite is set in 'mask'; there is nothing to change");
    return;
  }
  // A random pick needs at least one picture.
  if (graphic.empty()) {
    Log::Warning("MaskManager: no overlay pictures in 'graphic'; the mask stays as it is");
    return;
  }
  mask->sprite = Zevra::Common::Utils::GetRandom(graphic);
}

void MaskManager::Reflect(TypeBuilder<MaskManager>& t) {
  t.Field("mask", &MaskManager::mask).Field("graphic", &MaskManager::graphic);
}

REGISTER_COMPONENT(MaskManager)
