#pragma once
// Content loading for game code, from the running engine's content library:
//   auto level = Resources::Load<Template>("Levels/Level 12");
//   auto texts = Resources::Load<TextAsset>("Level Texts");
//   Resources::UnloadUnusedAssets();

#include <memory>
#include <string>
#include <string_view>

#include "platform/content/ContentLibrary.hpp"
#include "platform/runtime/Ambient.hpp"

namespace Resources {

// The cached asset, or null after one error line.
template <AssetKind A>
std::shared_ptr<const A> Load(std::string_view path) {
  return Ambient<ContentLibrary>::Get().Load<A>(path);
}

// The same, with the reason handed back instead of logged.
template <AssetKind A>
AssetLoad<A> TryLoad(std::string_view path) {
  return Ambient<ContentLibrary>::Get().TryLoad<A>(path);
}

// Reads a template a frame's share at a time ahead of its first Load; true once it is loaded (or
// cannot be: its Load says why).
inline bool ReadTemplateAhead(const std::string& path) {
  return Ambient<ContentLibrary>::Get().ReadTemplateAhead(path, ContentLibrary::kWorkPerFrame);
}

// Frees the cached assets nobody holds any more.
inline void UnloadUnusedAssets() { Ambient<ContentLibrary>::Get().UnloadUnused(); }

}  // namespace Resources
