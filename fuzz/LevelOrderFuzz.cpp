// The level-order document comes from the remote configuration or its cache file: any text must
// leave a valid catalogue, the same levels in some order.

#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "core/LevelTable.hpp"
#include "platform/log/Log.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Log::SetStderr(false);
  std::string_view text(reinterpret_cast<const char*>(data), size);
  LevelTable table;
  for (int i = 1; i <= 20; ++i) table.levelPrefabs.push_back("Level " + std::to_string(i));
  auto before = table.levelPrefabs;
  if (auto document = LevelTable::LevelData::Parse(text)) table.Sort(document->CommaForm());
  table.Sort(text);  // the comma form straight from the bytes, as the catalogue's own `sort`
  auto after = table.levelPrefabs;
  std::sort(before.begin(), before.end());
  std::sort(after.begin(), after.end());
  if (before != after) __builtin_trap();  // a level was lost or doubled
  return 0;
}
