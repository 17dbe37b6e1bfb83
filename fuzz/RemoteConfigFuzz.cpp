// The remote-config state file lives in the data folder and the answer comes over HTTP: any text
// must give values or be refused with a reason, never throw.

#include <cstddef>
#include <cstdint>
#include <string_view>

#include "platform/log/Log.hpp"
#include "platform/sdk/FirebaseRemoteConfig.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  Log::SetStderr(false);
  std::string_view text(reinterpret_cast<const char*>(data), size);
  std::string problem;
  if (!Firebase::RemoteConfig::ParseState(text, problem) && problem.empty()) __builtin_trap();
  Firebase::RemoteConfig::ParseAnswer(text, "fuzz");
  return 0;
}
