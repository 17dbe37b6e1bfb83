#pragma once
// The game's log: debug, info, warning and error lines, to standard error, an optional file and any
// number of extra sinks (tests capture lines this way). Standard error and the file take the lines
// at or above the log level; sinks take every line. Safe to call from any thread.

#include <filesystem>
#include <functional>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

enum class LogLevel { Debug, Info, Warning, Error };

struct LogLine {
  LogLevel level;
  std::string text;
};

class Log {
 public:
  static void Debug(std::string_view text);
  static void Info(std::string_view text);
  static void Warning(std::string_view text);
  static void Error(std::string_view text);
  static void Write(LogLevel level, std::string_view text);

  // An outside value (a remote answer, a file's text) never goes into a line whole: a huge value
  // would flood the log, and it may be anything. Excerpt gives at most kExcerptLength characters
  // on one line, then "… (N bytes)" when it was cut.
  static constexpr size_t kExcerptLength = 80;
  static std::string Excerpt(std::string_view text);

  // The least level that standard error and the file show; Info until set.
  static void SetLevel(LogLevel level);
  static LogLevel Level();
  // "debug", "info", "warning", "error"; false for any other name.
  static bool ParseLevel(std::string_view name, LogLevel& level);

  // Standard error is on by default; a headless test run may turn it off.
  static void SetStderr(bool on);
  // Appends every line to the file; an empty path closes it. Returns false if it cannot be opened.
  static bool SetFile(const std::filesystem::path& path);

  using SinkId = int;
  static SinkId AddSink(std::function<void(const LogLine&)> sink);
  static void RemoveSink(SinkId id);
};

// Collects log lines while it lives; for tests and for tools that report what a load said.
class LogCapture {
 public:
  LogCapture();
  ~LogCapture();
  LogCapture(const LogCapture&) = delete;
  LogCapture& operator=(const LogCapture&) = delete;

  std::vector<LogLine> Lines() const;
  // Lines of the given level whose text contains the fragment.
  int Count(std::string_view fragment, LogLevel level) const;
  int Count(std::string_view fragment) const;  // any level
  bool Has(std::string_view fragment) const { return Count(fragment) > 0; }
  std::string Joined() const;  // every line, one per row, for assertion messages
  void Clear();

 private:
  mutable std::mutex mutex_;
  std::vector<LogLine> lines_;
  Log::SinkId id_;
};
