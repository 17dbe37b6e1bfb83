// Meshes are JSON documents of vertices and triangles: any text must give a mesh whose indices
// are in range, or be refused with a reason.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/log/Log.hpp"
#include "platform/render/Mesh.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Log::SetStderr(false);
  AssetLoad<Mesh> loaded = Mesh::FromJson(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz.json");
  if (!loaded.asset) {
    if (loaded.error.empty()) __builtin_trap();
    return 0;
  }
  for (int index : loaded.asset->triangles)
    if (index < 0 || static_cast<size_t>(index) >= loaded.asset->vertices.size()) __builtin_trap();
  return 0;
}
