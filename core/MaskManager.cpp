/*
 * Swaps the overlay renderer's sprite for a random one of the listed pictures; without a renderer
 * nothing happens, and an empty list only logs a warning.
 */
#include "core/MaskManager.hpp"

#include "common/Utils.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/log/Log.hpp"

void MaskManager::RandomMask() {
  if (!mask) return;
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
