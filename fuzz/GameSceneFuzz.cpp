// Scenes are authored text that names the real game's components (the driver, level flow, popups,
// levels): any bytes must load with errors reported, and the built scene must run a few frames.
// Each input gets a fresh engine, so inputs stay independent; only the shipped pack's loaded
// assets (most of a scene's cost) are kept for the whole process.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/content/PreparedTree.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/services/PlatformServices.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Log::SetStderr(false);
  static ContentLibrary loaded(RIDDLET_CONTENT_DIR);
  EngineSettings settings;
  settings.contentRoot = RIDDLET_CONTENT_DIR;  // the shipped pack, so asset paths resolve
  settings.screenWidth = 108;
  settings.screenHeight = 192;
  PlatformEngine engine(settings);
  engine.content().ShareLoaded(loaded);
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string error;
  auto tree = ParseTree(engine.content(), text, "Scenes/Fuzz.json", TreeShape::Scene, error);
  if (!tree) {
    if (error.empty()) __builtin_trap();  // refused without a reason
    return 0;
  }
  BuildTree(*tree, engine.world(), nullptr, false);
  for (int frame = 0; frame < 3; ++frame) engine.Step();
  loaded.ShareLoaded(engine.content());
  return 0;
}
