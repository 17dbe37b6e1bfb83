/*
 * Sends each log line to stderr, an optional file and any registered sinks, all from one
 * process-wide state behind one mutex. The level helpers funnel into Write, which holds that mutex
 * for the whole delivery, so lines from different threads never interleave. LogCapture is a sink
 * that collects lines under its own mutex for later counting.
 */
#include "platform/log/Log.hpp"

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <map>

namespace {

struct LogState {
  std::mutex mutex;
  bool toStderr = true;
  LogLevel level = LogLevel::Info;
  std::ofstream file;
  std::map<int, std::function<void(const LogLine&)>> sinks;
  int nextSink = 1;
};

LogState& State() {
  // Made on first use, so code that logs during static initialisation already finds it built.
  static LogState state;
  return state;
}

const char* Prefix(LogLevel level) {
  switch (level) {
    case LogLevel::Debug: return "[debug] ";
    case LogLevel::Info: return "[info] ";
    case LogLevel::Warning: return "[warning] ";
    case LogLevel::Error: return "[error] ";
  }
  return "";
}

}  // namespace

void Log::Debug(std::string_view text) { Write(LogLevel::Debug, text); }
void Log::Info(std::string_view text) { Write(LogLevel::Info, text); }

void Log::SetLevel(LogLevel level) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.level = level;
}

LogLevel Log::Level() {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  return s.level;
}

bool Log::ParseLevel(std::string_view name, LogLevel& level) {
  for (LogLevel l : {LogLevel::Debug, LogLevel::Info, LogLevel::Warning, LogLevel::Error}) {
    std::string_view prefix = Prefix(l);  // "[info] "
    // Drops the opening bracket and the closing bracket with its space: "[info] " has 7
    // characters, so 4 are taken from index 1, giving "info". The match is exact, and level stays
    // untouched when nothing fits.
    if (name == prefix.substr(1, prefix.size() - 3)) {
      level = l;
      return true;
    }
  }
  return false;
}

std::string Log::Excerpt(std::string_view text) {
  size_t cut = std::min(text.size(), kExcerptLength);
  // Never split a UTF-8 sequence.
  while (cut < text.size() && cut > 0 && (static_cast<unsigned char>(text[cut]) & 0xC0) == 0x80) --cut;
  std::string out(text.substr(0, cut));
  for (char& c : out)
    if (c == '\n' || c == '\r') c = ' ';  // a log line stays one line
  // The count is of the whole text in bytes, not of the part cut off.
  if (cut < text.size()) out += "… (" + std::to_string(text.size()) + " bytes)";
  return out;
}
void Log::Warning(std::string_view text) { Write(LogLevel::Warning, text); }
void Log::Error(std::string_view text) { Write(LogLevel::Error, text); }

void Log::Write(LogLevel level, std::string_view text) {
  LogLine line{level, std::string(text)};
  auto& s = State();
  std::lock_guard lock(s.mutex);
  const bool shown = level >= s.level;
  if (shown && s.toStderr) std::fprintf(stderr, "%s%s\n", Prefix(level), line.text.c_str());
  if (shown && s.file.is_open()) {
    s.file << Prefix(level) << line.text << '\n';
    s.file.flush();
  }
  // Sinks get every line, even those below the level. They run with the mutex held, so a sink must
  // not call back into Log: the mutex is not recursive.
  for (auto& [id, sink] : s.sinks) sink(line);
}

void Log::SetStderr(bool on) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.toStderr = on;
}

bool Log::SetFile(const std::filesystem::path& path) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  if (s.file.is_open()) s.file.close();
  // An empty path just ends file logging and counts as success.
  if (path.empty()) return true;
  s.file.open(path, std::ios::app);
  return s.file.is_open();
}

Log::SinkId Log::AddSink(std::function<void(const LogLine&)> sink) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  // Ids are not reused, so removing an old one again cannot hit a newer sink.
  int id = s.nextSink++;
  s.sinks.emplace(id, std::move(sink));
  return id;
}

void Log::RemoveSink(SinkId id) {
  auto& s = State();
  std::lock_guard lock(s.mutex);
  s.sinks.erase(id);
}

LogCapture::LogCapture() {
  id_ = Log::AddSink([this](const LogLine& line) {
    std::lock_guard lock(mutex_);
    lines_.push_back(line);
  });
}

// RemoveSink waits for the log mutex, so no Write is still inside the sink when lines_ is
// destroyed.
LogCapture::~LogCapture() { Log::RemoveSink(id_); }

std::vector<LogLine> LogCapture::Lines() const {
  std::lock_guard lock(mutex_);
  return lines_;
}

int LogCapture::Count(std::string_view fragment, LogLevel level) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (auto& l : lines_)
    if (l.level == level && l.text.find(fragment) != std::string::npos) ++n;
  return n;
}

int LogCapture::Count(std::string_view fragment) const {
  std::lock_guard lock(mutex_);
  int n = 0;
  for (auto& l : lines_)
    if (l.text.find(fragment) != std::string::npos) ++n;
  return n;
}

std::string LogCapture::Joined() const {
  std::lock_guard lock(mutex_);
  std::string out;
  for (auto& l : lines_) out += std::string(Prefix(l.level)) + l.text + "\n";
  return out;
}

void LogCapture::Clear() {
  std::lock_guard lock(mutex_);
  lines_.clear();
}
