// Skeletons are JSON documents of bones, attachments and animations: any text must load (with
// errors reported) or be refused with a reason, and a loaded skeleton must pose every animation.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/services/PlatformServices.hpp"
#include "platform/skeleton/Skeleton.hpp"
#include "platform/skeleton/SkeletonData.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Log::SetStderr(false);
  static PlatformEngine engine;
  std::string_view text(reinterpret_cast<const char*>(data), size);
  AssetLoad<SkeletonData> loaded = SkeletonData::FromText(engine.content(), text, "Animations/Fuzz");
  if (!loaded.asset) {
    if (loaded.error.empty()) __builtin_trap();
    return 0;
  }
  Skeleton skeleton(loaded.asset);
  for (const Animation& animation : loaded.asset->animations())
    for (float time : {0.0f, 0.37f, 1e6f}) {
      animation.Apply(skeleton, time);
      skeleton.UpdateWorldTransform();
    }
  return 0;
}
