// Scripts come from the command line: any text must parse or be refused with a message.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/log/Log.hpp"
#include "platform/script/Script.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Log::SetStderr(false);
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ScriptParse parsed = ParseScript(text, "fuzz.script", ".");
  if (!parsed.script && parsed.error.empty()) __builtin_trap();  // refused without a reason
  return 0;
}
