/*
 * Turns a live run into script text that ScriptPlayer can replay. Input sampled by each frame,
 * focus changes and the commands passed to Played are collected in pending_ under their frame
 * number. When a later frame starts, the finished frames are written in order and flushed; the
 * destructor writes the rest and the quit line.
 */
#include "platform/script/ScriptRecorder.hpp"

#include <cerrno>
#include <cstring>
#include <limits>

namespace {

// Frame k starts at (k + 1) frames; four decimals are within the script player's tolerance.
std::string Stamp(long frame) {
  char text[32];
  // Rounding to four decimals moves a time by at most 0.00005 s, half of the player's slack of
  // 0.0001 s.
  std::snprintf(text, sizeof text, "at %.4f ", static_cast<double>(frame + 1) * Engine::kVirtualFrame);
  return text;
}

// Enough digits to give back the same float.
std::string Point(Vector2 p) {
  char text[48];
  std::snprintf(text, sizeof text, " %.9g %.9g", p.x, p.y);
  return text;
}

std::string CommandText(const ScriptLine& line) {
  switch (line.verb) {
    case ScriptVerb::Press: return "press " + line.text;
    case ScriptVerb::Net: return std::string("net ") + (line.flag ? "on" : "off");
    case ScriptVerb::Ad: return "ad " + line.text;
    case ScriptVerb::Dump: return "dump " + line.text;
    case ScriptVerb::Screenshot: return "screenshot " + line.text;
    // Empty for input, focus and quit, which reach the file by other routes; Played drops them on
    // this answer.
    default: return {};
  }
}

}  // namespace

std::unique_ptr<ScriptRecorder> ScriptRecorder::Open(Engine& engine, const std::filesystem::path& file,
                                                     const std::vector<std::string>& header,
                                                     std::string& error) {
  std::FILE* out = std::fopen(file.c_str(), "w");
  if (!out) {
    error = "cannot write the recording '" + file.string() + "': " + std::strerror(errno);
    return nullptr;
  }
  // Each header entry has to be a single line: text after a newline inside it would no longer be a
  // comment.
  for (auto& line : header) std::fprintf(out, "# %s\n", line.c_str());
  std::fflush(out);
  // The recorder owns the open file from here and closes it in its destructor. The constructor is
  // private, so std::make_unique cannot be used.
  return std::unique_ptr<ScriptRecorder>(new ScriptRecorder(engine, out));
}

ScriptRecorder::ScriptRecorder(Engine& engine, std::FILE* out) : engine_(engine), out_(out) {
  started_ = engine_.frameStarted.Subscribe([this] { WriteFramesBefore(Frame()); });
  ended_ = engine_.frameEnded.Subscribe([this] { RecordInput(); });
  focus_ = engine_.application().focusChanged.Subscribe([this](bool on) {
    pending_[Frame()].commands.push_back(std::string("focus ") + (on ? "on" : "off"));
  });
}

ScriptRecorder::~ScriptRecorder() {
  engine_.frameStarted.Unsubscribe(started_);
  engine_.frameEnded.Unsubscribe(ended_);
  engine_.application().focusChanged.Unsubscribe(focus_);
  // No frame number reaches this bound in practice, so the current frame's lines are written too.
  WriteFramesBefore(std::numeric_limits<long>::max());
  long last = engine_.time().frameCount() - 1;  // the quit follows the last frame that ran
  // Skipped when no frame ran, as there is then no frame to put the quit on.
  if (last >= 0) std::fprintf(out_, "%squit\n", Stamp(last).c_str());
  std::fclose(out_);
}

void ScriptRecorder::Played(const ScriptLine& line) {
  std::string text = CommandText(line);
  if (text.empty()) return;
  FrameLines& frame = pending_[Frame()];
  // The player stops reading lines for a frame once it meets a dump or screenshot. Written ahead
  // of the input, one of these would push that input into the next frame of the replay.
  bool afterFrame = line.verb == ScriptVerb::Dump || line.verb == ScriptVerb::Screenshot;
  (afterFrame ? frame.afterFrame : frame.commands).push_back(std::move(text));
}

void ScriptRecorder::RecordInput() {
  const auto& events = engine_.input().sampled();
  if (events.empty()) return;
  std::vector<std::string>& lines = pending_[Frame()].input;
  for (size_t i = 0; i < events.size(); ++i) {
    const InputEvent& e = events[i];
    switch (e.kind) {
      case InputEvent::Kind::Down:
        lines.push_back("down" + Point(e.position));
        position_ = e.position;
        break;
      case InputEvent::Kind::Move: {
        // Only where the pointer ended up within a run of moves matters to the frame.
        bool nextMoves = i + 1 < events.size() && events[i + 1].kind == InputEvent::Kind::Move;
        // Moves to 1 1, 2 2 and 3 3 in a row leave one line, `move 3 3`. That one is dropped too
        // if the last recorded down or move was already at 3 3.
        if (nextMoves || (position_ && position_->x == e.position.x && position_->y == e.position.y)) break;
        lines.push_back("move" + Point(e.position));
        position_ = e.position;
        break;
      }
      case InputEvent::Kind::Up:
        lines.push_back("up");
        break;
      case InputEvent::Kind::KeyDown:
        lines.push_back("key " + KeyCodeName(e.key));
        break;
      case InputEvent::Kind::KeyUp:
        // The `key` line written for the press already replays both press and release.
        break;
    }
  }
}

void ScriptRecorder::WriteFramesBefore(long frame) {
  bool wrote = false;
  // The map is sorted by frame, so times in the file never go backwards within this loop. The
  // frame passed in stays pending because it can still gain lines.
  while (!pending_.empty() && pending_.begin()->first < frame) {
    auto& [index, lines] = *pending_.begin();
    std::string stamp = Stamp(index);
    for (auto* group : {&lines.commands, &lines.input, &lines.afterFrame})
      for (auto& line : *group) std::fprintf(out_, "%s%s\n", stamp.c_str(), line.c_str());
    pending_.erase(pending_.begin());
    wrote = true;
  }
  if (wrote) std::fflush(out_);  // a run that dies keeps what it recorded
}
