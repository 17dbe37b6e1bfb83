// Drawn sprites are JSON descriptions painted at load: any text must give a sprite or be refused
// with a reason.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/ProceduralSprite.hpp"
#include "platform/services/PlatformServices.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Log::SetStderr(false);
  EngineSettings settings;
  settings.contentRoot = RIDDLET_CONTENT_DIR;  // for the fonts a text names
  static PlatformEngine engine(settings);
  std::string_view text(reinterpret_cast<const char*>(data), size);
  AssetLoad<Sprite> loaded = ProceduralSprite::FromJson(engine.content(), text, "Sprites/fuzz.json");
  if (!loaded.asset && loaded.error.empty()) __builtin_trap();
  return 0;
}
