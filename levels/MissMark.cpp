/*
 * Fetches the miss effect once and places a copy of it at each reported point, flattened to z = 0;
 * after a failed load Show does nothing.
 */
#include "levels/MissMark.hpp"

#include "levels/Mechanics.hpp"
#include "levels/VfxManager.hpp"
#include "platform/content/Instantiate.hpp"

void MissMark::Load(const Component& level) {
  AssetLoad<Template> loaded = VfxManager::GetVfx(VfxManager::Miss);
  vfx_ = loaded.asset;
  if (!vfx_) Mechanics::ReportError(level, "Vfx/Miss", loaded.error + "; a touch on nothing shows no mark");
}

void MissMark::Show(Vector3 world) const {
  if (!vfx_) return;
  if (GameObject* mark = Instantiate(vfx_)) mark->transform().SetPosition({world.x, world.y, 0});
}
