/*
 * Loads an effect template by its short name and, on failure, wraps the loader's error with the
 * effect's path.
 */
#include "levels/scenery/VfxManager.hpp"

#include "platform/content/Resources.hpp"

AssetLoad<Template> VfxManager::GetVfx(const std::string& name) {
  AssetLoad<Template> loaded = Engine::Current().content().TryLoad<Template>("Vfx/" + name);
  if (!loaded.asset) loaded.error = "no effect 'Vfx/" + name + "' (" + loaded.error + ")";
  return loaded;
}
