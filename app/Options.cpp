#include "app/Options.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

const char* const kUsage =
    "usage: riddlet [--headless] [--data-dir DIR] [--content DIR] [--script FILE] [--seconds S]\n"
    "               [--sim FILE] [--seed N] [--size WxH] [--log FILE] [--screenshot-dir DIR]\n"
    "               [--record FILE] [--developer]";

namespace {

template <typename T>
bool ParseNumber(const std::string& text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

}  // namespace

OptionsParse ParseOptions(const std::vector<std::string>& args) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--developer") {
      o.developer = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--data-dir" || a == "--content" || a == "--script" || a == "--sim" ||
               a == "--log" || a == "--screenshot-dir" || a == "--record") {
      if (!value(v) || v.empty()) return {std::nullopt, a + " needs a path"};
      std::filesystem::path& target = a == "--data-dir"  ? o.dataDir
                                      : a == "--content" ? o.contentDir
                                      : a == "--script"  ? o.script
                                      : a == "--sim"     ? o.sim
                                      : a == "--log"     ? o.log
                                      : a == "--record"  ? o.record
                                                         : o.screenshotDir;
      target = v;
    } else if (a == "--seconds") {
      double s = 0;
      if (!value(v) || !ParseNumber(v, s) || !std::isfinite(s) || s <= 0)
        return {std::nullopt, "--seconds needs a positive number"};
      o.seconds = s;
    } else if (a == "--seed") {
      if (!value(v) || !ParseNumber(v, o.seed)) return {std::nullopt, "--seed needs a whole number"};
    } else if (a == "--size") {
      size_t x = value(v) ? v.find('x') : std::string::npos;
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), o.width) ||
          !ParseNumber(v.substr(x + 1), o.height) || o.width < 16 || o.height < 16 ||
          o.width > 8192 || o.height > 8192)
        return {std::nullopt, "--size needs WIDTHxHEIGHT in pixels, from 16 to 8192"};
    } else {
      return {std::nullopt, "unknown option '" + a + "'"};
    }
  }
  return {o, ""};
}

std::filesystem::path DefaultDataDir() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "riddlet";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "riddlet";
  return std::filesystem::current_path() / "riddlet-data";
}

std::optional<std::filesystem::path> FindContent(const std::filesystem::path& binary) {
  std::error_code ec;
  std::filesystem::path dir = std::filesystem::weakly_canonical(binary, ec).parent_path();
  for (int up = 0; up < 4 && !dir.empty(); ++up, dir = dir.parent_path()) {
    if (std::filesystem::is_directory(dir / "content" / "Scenes", ec)) return dir / "content";
    if (dir == dir.parent_path()) break;
  }
  std::filesystem::path source = std::filesystem::path(RIDDLET_SOURCE_DIR) / "content";
  if (std::filesystem::is_directory(source / "Scenes", ec)) return source;
  return std::nullopt;
}
