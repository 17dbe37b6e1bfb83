#pragma once
// The `dump` of a running game: time, scene, every persisted key, and every object active in the
// hierarchy by its path, with the text of text labels and, for what shows on the screen (UI
// elements, sprites, lines, meshes), its screen rectangle `rect` [x, y, width, height] in pixels from the
// top-left corner, so a layout can be checked without looking at pixels. Game layers add members
// of their own ("level", "popups") without the platform knowing what they mean.

#include <filesystem>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/math/Vector.hpp"

class Engine;
class GameObject;

class StateDump {
 public:
  using Member = std::function<nlohmann::json()>;
  // Replaces the member of that name; registered once per process, read at each dump.
  static void SetMember(const std::string& name, Member member);
  static nlohmann::json Capture(Engine& engine);
  static nlohmann::ordered_json CaptureOrdered(Engine& engine);
  // The world points that outline what the object draws in the world: a sprite's corners (cut to
  // the masks it shows inside), a line's outline, a mesh's vertices; none when it draws nothing there.
  static std::vector<Vector3> WorldOutline(const GameObject& object);
  // Writes the capture atomically; false (with a log line) when the file cannot be written.
  static bool Write(Engine& engine, const std::filesystem::path& file);
};
