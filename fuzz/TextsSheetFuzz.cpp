// The level-texts sheet may be reloaded from a web service: any answer must leave the loaded rows
// or replace them, and every level name must still be looked up without a crash. One engine for
// the process; each input gets a fresh texts manager.

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string_view>

#include "core/LocalizeManager.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/services/PlatformServices.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Log::SetStderr(false);
  static PlatformEngine engine;
  auto* texts = LocalizeManager::Instance();
  std::string_view text(reinterpret_cast<const char*>(data), size);
  texts->LoadSheet(text, "fuzz");
  std::optional<LocalizeManager::LevelData> row;
  for (const char* name : {"Level 1(Clone)", "Level 12", "Level -3(Clone)", "Bonus"}) texts->GetDataLevel(name, row);
  engine.world().DestroyAll();
  return 0;
}
