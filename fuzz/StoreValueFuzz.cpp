// The page keeps store values as text in the browser's storage, which anyone can edit: any text
// must give a value that is stored back as the same value, or none.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/store/StoreValueText.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  auto value = DecodeStoreValue(std::string_view(reinterpret_cast<const char*>(data), size));
  if (value && DecodeStoreValue(EncodeStoreValue(*value)) != value) __builtin_trap();
  return 0;
}
