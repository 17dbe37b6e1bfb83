// The command line is outside input: any arguments (NUL-separated in the input) must give options
// or an error naming the option, never a crash.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

#include "app/Options.hpp"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::vector<std::string> args;
  if (size > 0) args.emplace_back();
  for (size_t i = 0; i < size; ++i) {
    if (data[i] == 0) args.emplace_back();
    else args.back() += static_cast<char>(data[i]);
  }
  OptionsParse parsed = ParseOptions(args);
  if (!parsed.options && parsed.error.empty()) __builtin_trap();
  return 0;
}
