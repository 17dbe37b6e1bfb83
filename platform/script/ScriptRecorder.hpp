#pragma once
// Writes a run as a script that replays headless to the same state: the finger and the keys as
// the frames sampled them, focus changes, the script commands that were played (press, net, ad,
// dump, screenshot) and the quit, each on the frame it reached the game in, in screen pixels.
// A key is written as `key NAME` on the frame it went down.

#include <cstdio>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/script/Script.hpp"

class ScriptRecorder {
 public:
  // Starts writing `file`, headed by `header` as comment lines; nothing, and the reason in
  // `error`, when the file cannot be written.
  static std::unique_ptr<ScriptRecorder> Open(Engine& engine, const std::filesystem::path& file,
                                              const std::vector<std::string>& header, std::string& error);
  // Writes what is left, the quit on the last frame that ran, and closes the file.
  ~ScriptRecorder();
  ScriptRecorder(const ScriptRecorder&) = delete;
  ScriptRecorder& operator=(const ScriptRecorder&) = delete;

  // A script line that is neither input, focus nor quit, as it is played.
  void Played(const ScriptLine& line);

 private:
  // One frame's lines in the order a replay must meet them: commands, then input, then what
  // looks at the finished frame.
  struct FrameLines {
    std::vector<std::string> commands, input, afterFrame;
  };

  ScriptRecorder(Engine& engine, std::FILE* out);
  // The frame an event reaches the game in: the current one, or between frames the next.
  long Frame() const { return engine_.time().frameCount(); }
  void RecordInput();
  void WriteFramesBefore(long frame);

  Engine& engine_;
  std::FILE* out_;
  std::map<long, FrameLines> pending_;
  std::optional<Vector2> position_;
  EventToken started_, ended_, focus_;
};
