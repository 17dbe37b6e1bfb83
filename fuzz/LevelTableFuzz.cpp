// LevelTable.json is a content file that level authors edit: any text must load or be refused
// with a reason, and a loaded catalogue must name a level for every index.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/LevelTable.hpp"
#include "platform/log/Log.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Log::SetStderr(false);
  std::string_view text(reinterpret_cast<const char*>(data), size);
  AssetLoad<LevelTable> loaded = LevelTable::FromText(text, "LevelTable.json");
  if (!loaded.asset) {
    if (loaded.error.empty()) __builtin_trap();  // refused without a reason
    return 0;
  }
  LevelTable table = *loaded.asset;
  table.Sort();  // its own `sort` member, as the authoring aid applies it
  table.RandomLevel = table.levelPrefabs;
  for (int i = 0; i < 3 * static_cast<int>(table.levelPrefabs.size()) + 3; ++i)
    if (table.LevelName(i).empty()) __builtin_trap();  // past the end the replay order goes on
  return 0;
}
