/*
 * Replays a parsed script against a running engine, frame by frame. When a frame starts, gestures
 * already under way are moved or released first, then the lines that have come due become queued
 * pointer and key events, engine calls or service calls. Dump, screenshot and quit lines wait in
 * afterFrame_ until the frame has ended. The first error is kept and stops all further playing, so
 * whoever drives the run has to look at error() as well as Finished().
 */
#include "platform/script/ScriptPlayer.hpp"

#include <algorithm>

#include "platform/log/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/Selectable.hpp"

namespace {
// Float noise allowed in a gesture's share of its time: 0.9999999999 counts as complete, so the
// release does not slip to the next frame.
constexpr double kSlack = 1e-9;
// A line is due in the first frame that starts no earlier than this before its time, so that
// times written with four decimals (recordings) fall on the frame they were taken in.
constexpr double kLineSlack = 1e-4;
}

ScriptPlayer::ScriptPlayer(Engine& engine, Script script, Services services)
    : engine_(engine), script_(std::move(script)), services_(std::move(services)) {
  // Both handlers capture `this`, so the destructor has to unsubscribe them and the engine has to
  // outlive the player.
  started_ = engine_.frameStarted.Subscribe([this] { BeforeFrame(); });
  ended_ = engine_.frameEnded.Subscribe([this] { AfterFrame(); });
}

ScriptPlayer::~ScriptPlayer() {
  engine_.frameStarted.Unsubscribe(started_);
  engine_.frameEnded.Unsubscribe(ended_);
}

// Having read the last line is not enough: a tap still owes its release and a dump its frame end.
bool ScriptPlayer::Finished() const {
  return next_ >= script_.lines.size() && afterFrame_.empty() && gestures_.empty();
}

double ScriptPlayer::EndTime() const {
  double end = 0;
  for (auto& l : script_.lines) {
    double t = l.time;
    // A drag lasts beyond its own line: at 2 s for 1.5 s it ends at 3.5. The maximum is needed
    // because a long drag can outlast later lines.
    if (l.verb == ScriptVerb::Drag || l.verb == ScriptVerb::WorldDrag) t += l.numbers[4];
    end = std::max(end, t);
  }
  return end;
}

void ScriptPlayer::Fail(const ScriptLine& line, const std::string& what) {
  if (!error_) error_ = script_.name + ":" + std::to_string(line.number) + ": " + what;
}

void ScriptPlayer::BeforeFrame() {
  if (error_) return;
  double now = engine_.time().realtimeSinceStartup();
  // Goes before the new lines, so a tap begun below is first advanced in the next frame. The other
  // way round, its press and release would be queued in the same frame.
  AdvanceGestures(now);
  // A slow frame catches up on every line it has passed, in file order, until a line that needs
  // the frame's end or an error stops it.
  while (next_ < script_.lines.size() && script_.lines[next_].time <= now + kLineSlack) {
    const ScriptLine& line = script_.lines[next_++];
    switch (line.verb) {
      case ScriptVerb::Screenshot:
      case ScriptVerb::Dump:
      case ScriptVerb::Quit:
        // It sees this frame's end; the lines after it wait for the next frame, so that a dump
        // never shows what a later line of the same moment did.
        afterFrame_.push_back(&line);
        return;
      default:
        RunInput(line);
    }
    if (error_) return;
  }
}

void ScriptPlayer::AfterFrame() {
  // Moved out so that the member is already empty while the services run. The pointers stay valid
  // because script_.lines is not changed after construction.
  auto due = std::move(afterFrame_);
  afterFrame_.clear();
  for (const ScriptLine* line : due) {
    if (error_) return;
    RunAfterFrame(*line);
  }
}

std::optional<Vector2> ScriptPlayer::ToScreen(const ScriptLine& line, Vector2 point, bool world) {
  if (!world) return point;
  // Looked up for each point, so the conversion uses the main camera of the moment the line runs.
  Camera* camera = Camera::main();
  if (!camera) {
    Fail(line, "no camera to convert world units");
    return std::nullopt;
  }
  return Vector2(camera->WorldToScreenPoint(Vector3(point)));
}

void ScriptPlayer::AdvanceGestures(double now) {
  InputState& input = engine_.input();
  for (auto& g : gestures_) {
    // Share of the way, from real time: a drag started at 1.0 s for 0.5 s is at 0.5 when now is
    // 1.25. A tap has 0 seconds, which gives 1.0 at once and avoids a division by zero.
    double t = g.seconds > 0 ? (now - g.start) / g.seconds : 1.0;
    if (t < 1.0 - kSlack) {
      input.QueuePointerMove(Vector2::Lerp(g.from, g.to, static_cast<float>(std::max(0.0, t))));
      continue;
    }
    // The last step goes to the exact end point before the release, since frames rarely fall on
    // the end time.
    input.QueuePointerMove(g.to);
    input.QueuePointerUp();
    g.down = false;
  }
  std::erase_if(gestures_, [](const Gesture& g) { return !g.down; });
}

void ScriptPlayer::RunInput(const ScriptLine& line) {
  InputState& input = engine_.input();
  // Reads a pair from line.numbers without a bounds check: x and y at 0 and 1, a drag's end at 2
  // and 3, its seconds at 4. An empty result means Fail was already called, so callers just skip
  // the input.
  auto point = [&](size_t i, bool world) { return ToScreen(line, {line.numbers[i], line.numbers[i + 1]}, world); };
  switch (line.verb) {
    case ScriptVerb::Down:
    case ScriptVerb::WorldDown:
      if (auto p = point(0, line.verb == ScriptVerb::WorldDown)) input.QueuePointerDown(*p);
      break;
    case ScriptVerb::Move:
    case ScriptVerb::WorldMove:
      if (auto p = point(0, line.verb == ScriptVerb::WorldMove)) input.QueuePointerMove(*p);
      break;
    case ScriptVerb::Up:
      input.QueuePointerUp();
      break;
    case ScriptVerb::Tap:
    case ScriptVerb::WorldTap:
      // Down in this frame, up in the next: a tap the mechanics see as a press and a release.
      if (auto p = point(0, line.verb == ScriptVerb::WorldTap)) {
        input.QueuePointerDown(*p);
        gestures_.push_back({line.number, line.time, 0, *p, *p, false, true});
      }
      break;
    case ScriptVerb::Drag:
    case ScriptVerb::WorldDrag: {
      bool world = line.verb == ScriptVerb::WorldDrag;
      // Both ends are converted now, so a camera that moves during a world drag does not bend its
      // path on the screen.
      auto from = point(0, world), to = point(2, world);
      if (!from || !to) break;
      input.QueuePointerDown(*from);
      // Timed from the line's own time, not from this frame's start, so a late frame does not
      // lengthen the drag.
      gestures_.push_back({line.number, line.time, line.numbers[4], *from, *to, world, true});
      break;
    }
    case ScriptVerb::Press: {
      // Buttons and toggles alike.
      Selectable* target = nullptr;
      for (auto* s : FindObjectsOfType<Selectable>())
        if (s->gameObject().name() == line.text && s->isActiveAndEnabled()) {
          target = s;
          break;
        }
      if (!target) {
        Fail(line, "no active button named '" + line.text + "'");
        break;
      }
      // A target that refuses the click is only a warning, while a missing one ends the script.
      // The line counts as played either way.
      if (!target->Click()) Log::Warning("Script press: '" + line.text + "' is not interactable");
      Played(line);
      break;
    }
    case ScriptVerb::Key: {
      auto key = KeyCodeFromName(line.text);
      if (!key) {
        Fail(line, "unknown key '" + line.text + "'");
        break;
      }
      // Press and release go into the same frame; a script has no way to hold a key.
      input.QueueKey(*key, true);
      input.QueueKey(*key, false);
      break;
    }
    case ScriptVerb::Back:
      input.QueueKey(KeyCode::Escape, true);
      input.QueueKey(KeyCode::Escape, false);
      break;
    case ScriptVerb::Focus:
      // No Played call here: ScriptRecorder hears focus changes from the application itself, and
      // would otherwise write them twice.
      engine_.application().SetFocus(line.flag);
      break;
    case ScriptVerb::Net:
      if (services_.network) services_.network(line.flag);
      else Log::Warning("Script net: this run has no network switch");
      Played(line);
      break;
    case ScriptVerb::Ad:
      if (!services_.advert || !services_.advert(line.text))
        Log::Warning("Script ad " + line.text + ": no advert is on screen");
      Played(line);
      break;
    default:
      break;
  }
}

std::filesystem::path ScriptPlayer::Resolve(const std::string& file,
                                            const std::filesystem::path& folder) const {
  std::filesystem::path p(file);
  if (p.is_absolute()) return p;
  return (folder.empty() ? script_.folder : folder) / p;
}

void ScriptPlayer::Played(const ScriptLine& line) {
  if (services_.played) services_.played(line);
}

void ScriptPlayer::RunAfterFrame(const ScriptLine& line) {
  // Quit is not reported, because ScriptRecorder writes its own quit line when it is destroyed.
  if (line.verb != ScriptVerb::Quit) Played(line);
  switch (line.verb) {
    // The services log their own failures.
    case ScriptVerb::Dump:
      if (!services_.dump) Log::Warning("Script dump: this run cannot dump its state");
      else services_.dump(Resolve(line.text, services_.dumpFolder));
      break;
    case ScriptVerb::Screenshot:
      if (!services_.screenshot) Log::Warning("Script screenshot: this run draws no frames");
      else services_.screenshot(Resolve(line.text, services_.screenshotFolder));
      break;
    case ScriptVerb::Quit:
      engine_.application().RequestQuit();
      break;
    default:
      break;
  }
}
