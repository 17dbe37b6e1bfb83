#pragma once
// Plays a script into a running engine: input at the start of the frame its time falls in,
// dumps, screenshots and quit after that frame was drawn.

#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/script/Script.hpp"

class ScriptPlayer {
 public:
  // What the script asks of services outside the runtime core. A missing one is logged; each
  // service logs its own failures.
  struct Services {
    std::function<bool(const std::filesystem::path&)> screenshot;
    std::function<bool(const std::filesystem::path&)> dump;
    std::function<void(bool)> network;
    std::function<bool(const std::string& action)> advert;  // false: no advert on screen
    // Told of each press, net, ad, dump and screenshot line as it is played (for a recording).
    std::function<void(const ScriptLine&)> played;
    std::filesystem::path screenshotFolder;  // relative screenshot files go here when set
    std::filesystem::path dumpFolder;        // relative dump files go here when set
  };

  ScriptPlayer(Engine& engine, Script script, Services services);
  ~ScriptPlayer();
  ScriptPlayer(const ScriptPlayer&) = delete;
  ScriptPlayer& operator=(const ScriptPlayer&) = delete;

  // A script error met while playing (a press with no such button): "<line>: <what>".
  const std::optional<std::string>& error() const { return error_; }
  bool Finished() const;
  double EndTime() const;

 private:
  // A press moved along screen points at an even speed, released at the last one.
  struct Gesture {
    int line;
    double start;
    float seconds;
    std::vector<Vector2> points;
    bool down = false;
    Vector2 At(float share) const;  // share 0..1 of the way along the points
  };
  void BeforeFrame();
  void AfterFrame();
  void RunInput(const ScriptLine& line);
  void RunAfterFrame(const ScriptLine& line);
  void AdvanceGestures(double now);
  std::optional<Vector2> ToScreen(const ScriptLine& line, Vector2 point, bool world);
  void StartStroke(const ScriptLine& line, const std::vector<Vector2>& points, float seconds, bool world);
  // A relative file goes to the folder when it is set, else beside the script.
  std::filesystem::path Resolve(const std::string& file, const std::filesystem::path& folder) const;
  void Fail(const ScriptLine& line, const std::string& what);
  void Played(const ScriptLine& line);

  Engine& engine_;
  Script script_;
  Services services_;
  size_t next_ = 0;
  std::vector<const ScriptLine*> afterFrame_;
  std::vector<Gesture> gestures_;
  std::optional<std::string> error_;
  EventToken started_, ended_;
};
