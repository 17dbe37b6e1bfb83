// Animation clips are authored text: any bytes must load or be refused with a reason, and a clip
// that loads must play over an object tree, before, through and past its length, without a crash.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/animation/AnimationClip.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/services/PlatformServices.hpp"
#include "platform/ui/CanvasGroup.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Log::SetStderr(false);
  std::string_view text(reinterpret_cast<const char*>(data), size);
  AssetLoad<AnimationClip> loaded = AnimationClip::FromText(text, "fuzz.json", "fuzz");
  if (!loaded.asset) {
    if (loaded.error.empty()) __builtin_trap();  // refused without a reason
    return 0;
  }
  PlatformEngine engine;
  GameObject* root = GameObject::Create("Root");
  root->AddComponent<CanvasGroup>();
  GameObject::Create("Panel", &root->transform())->AddComponent<CanvasGroup>();
  for (float t : {-1.0f, 0.0f, loaded.asset->length() / 2, loaded.asset->length(), 1e9f})
    loaded.asset->Sample(*root, t);
  return 0;
}
