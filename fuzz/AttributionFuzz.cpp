// Attribution conversion data comes from the SDK as JSON text: any text must give a dictionary or
// an empty one with a log line.

#include <cstddef>
#include <cstdint>
#include <string>

#include "platform/log/Log.hpp"
#include "platform/sdk/Attribution.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Log::SetStderr(false);
  std::string text(reinterpret_cast<const char*>(data), size);
  for (auto& [key, value] : Attribution::CallbackStringToDictionary(text)) Attribution::AFLog(key, value.dump());
  return 0;
}
