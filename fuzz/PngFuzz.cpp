// Pictures are decoded from whatever bytes a file holds: any bytes must give a texture within the
// asset budget or be refused with a reason.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/content/AssetBudget.hpp"
#include "platform/render/PngFile.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  PngFile::Loaded loaded = PngFile::Decode(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz");
  if (!loaded.texture) {
    if (loaded.error.empty()) __builtin_trap();
    return 0;
  }
  if (int64_t(loaded.texture->width()) * loaded.texture->height() > AssetBudget::kImagePixels) __builtin_trap();
  return 0;
}
