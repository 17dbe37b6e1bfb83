#include "app/Run.hpp"

#include <cstdio>

#include "app/HostNative.hpp"

int RunRiddlet(const std::string& binary, const std::vector<std::string>& args) {
  OptionsParse parsed = ParseOptions(args);
  if (!parsed.options) {
    std::fprintf(stderr, "riddlet: %s\n%s\n", parsed.error.c_str(), kUsage);
    return 2;
  }
  const Options& o = *parsed.options;
  if (o.help) {
    std::printf("%s\n\n%s\n", kUsage, kHelp);
    return 0;
  }
  return RunToEnd(o, *NativeBackend(o, binary));
}
