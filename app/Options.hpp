#pragma once
// The riddlet command line.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "platform/log/Log.hpp"
#include "platform/runtime/Application.hpp"

struct Options {
  bool headless = false;
  std::filesystem::path dataDir;     // empty: the user's data folder
  std::filesystem::path contentDir;  // empty: found beside the binary or in the source tree
  std::filesystem::path script;
  std::optional<double> seconds;
  std::filesystem::path sim;
  uint32_t seed = 0;
  int width = 1080;
  int height = 1920;
  std::filesystem::path log;
  std::optional<LogLevel> logLevel;  // unset: warning, or info in a developer run
  std::filesystem::path screenshotDir;
  std::filesystem::path dumpDir;
  std::filesystem::path record;  // empty: the run is not recorded
  SafeInsets safeArea;  // headless: a phone's insets in pixels
  bool developer = false;  // the developer tools: the level-select panel on F1, hot reload
  bool help = false;

  LogLevel shownLogLevel() const { return logLevel.value_or(developer ? LogLevel::Info : LogLevel::Warning); }
};

struct OptionsParse {
  std::optional<Options> options;
  std::string error;
};

OptionsParse ParseOptions(const std::vector<std::string>& args);
extern const char* const kUsage;
// What --help prints: the usage line, every option with its meaning and default, the script.
extern const char* const kHelp;

// $XDG_DATA_HOME/riddlet, else ~/.local/share/riddlet.
std::filesystem::path DefaultDataDir();
// The content pack beside the binary (or up to three folders above it), else in the source tree.
std::optional<std::filesystem::path> FindContent(const std::filesystem::path& binary);
// The scene to start with: the loader scene ("Preload") when the content pack has one, else the
// game scene ("Main").
std::string FirstScene(const std::filesystem::path& content);
