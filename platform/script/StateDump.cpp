/*
 * Turns the running engine into one JSON document and puts it on disk. Write calls CaptureOrdered,
 * which reads the store, the world, the clock and the haptics afresh on each call, then lets the
 * registered members add to the result or replace parts of it. AddObjects walks the hierarchy from
 * the roots, and ScreenRect gives an object its rectangle, from its UI placement if it has one,
 * else from WorldOutline seen through the main camera. The member table is kept between calls and
 * belongs to the process, not to one engine.
 */
#include "platform/script/StateDump.hpp"

#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <optional>
#include <vector>
#include <system_error>

#include "platform/engine/Engine.hpp"
#include "platform/haptics/Haptics.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/LineRenderer.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/render/MeshRenderer.hpp"
#include "platform/render/SpriteMask.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Text.hpp"
#include "platform/ui/UiLayout.hpp"

namespace {

// Members in the documented order, for a person reading the file.
using Json = nlohmann::ordered_json;

// Built on first use, so a member may be registered even while other globals are still being
// constructed. The map is sorted, so members are applied in name order.
std::map<std::string, StateDump::Member>& Members() {
  static std::map<std::string, StateDump::Member> members;
  return members;
}

// `steps` is the number of steps per unit: 100 keeps two decimals, so 12.3456 becomes
// round(1234.56) / 100 = 12.35.
double Rounded(double value, double steps) { return std::round(value * steps) / steps; }

// A sprite seen only inside the sprite masks draws at most where the masks' boxes are: its box cut
// to them, or nothing without a mask.
std::optional<Bounds> InsideMasks(const Bounds& box) {
  std::optional<Vector3> lo, hi;
  for (SpriteMask* mask : FindObjectsOfType<SpriteMask>()) {
    if (!mask->enabled() || !mask->sprite) continue;
    Bounds m = mask->sprite->WorldBounds(mask->transform().localToWorldMatrix());
    // One box around all the masks, gaps included: masks over x 0..2 and 8..10 count as 0..10.
    lo = lo ? Vector3::Min(*lo, m.min()) : m.min();
    hi = hi ? Vector3::Max(*hi, m.max()) : m.max();
  }
  if (!lo) return std::nullopt;
  Vector3 a = Vector3::Max(box.min(), *lo), b = Vector3::Min(box.max(), *hi);
  // Depth is not compared, so a mask in front of or behind the sprite still counts. Boxes that
  // only touch are kept, with zero width or height.
  if (a.x > b.x || a.y > b.y) return std::nullopt;
  // Bounds takes centre and size: corners at x 1 and 4 give centre 2.5 and size 3.
  return Bounds{(a + b) * 0.5f, b - a};
}

}  // namespace

// The parts add up: an object with both a sprite and a line returns the points of both.
std::vector<Vector3> StateDump::WorldOutline(const GameObject& object) {
  std::vector<Vector3> points;
  if (auto* sprite = object.GetComponent<SpriteRenderer>(); sprite && sprite->sprite) {
    std::optional<Bounds> box = sprite->bounds();
    if (sprite->maskInteraction == SpriteMaskInteraction::VisibleInsideMask) box = InsideMasks(*box);
    if (box) points = {box->min(), box->max()};
  }
  if (auto* line = object.GetComponent<LineRenderer>()) {
    LineStrip strip;
    line->BuildStrip(strip);
    for (const LineStrip::Corner& corner : strip.corners) points.push_back(corner.position);
  }
  // A filter without a renderer draws nothing, so both are required. The vertices are in the
  // object's own space and must be brought into the world.
  if (auto* filter = object.GetComponent<MeshFilter>(); filter && filter->mesh && object.GetComponent<MeshRenderer>()) {
    Matrix4x4 toWorld = object.transform().localToWorldMatrix();
    for (const Vector3& vertex : filter->mesh->vertices) points.push_back(toWorld.MultiplyPoint(vertex));
  }
  return points;
}

namespace {

// Where the object shows on the screen, [x, y, width, height] in pixels from the top-left corner:
// a UI element's rectangle, or what it draws in the world through the main camera; null for the
// rest.
Json ScreenRect(const GameObject& object, const Camera* camera) {
  std::optional<UiClip> box;
  // A UI placement wins: such an object is not also measured through the camera.
  if (auto placement = UiLayout::Locate(object)) {
    box = placement->ScreenBounds();
  } else if (camera) {
    for (const Vector3& point : StateDump::WorldOutline(object)) {
      Vector3 p = camera->WorldToScreenPoint(point);
      // The first point starts the box and later ones stretch it: (10, 20) and (30, 5) end as [10,
      // 5, 20, 15].
      box = box ? UiClip{std::min(box->x0, p.x), std::min(box->y0, p.y), std::max(box->x1, p.x), std::max(box->y1, p.y)}
                : UiClip{p.x, p.y, p.x, p.y};
    }
  }
  if (!box) return nullptr;
  auto pixels = [](float v) { return Rounded(v, 100); };
  return Json::array({pixels(box->x0), pixels(box->y0), pixels(box->x1 - box->x0), pixels(box->y1 - box->y0)});
}

// Writes the parent before its children. An inactive or destroyed object ends the walk for its
// whole subtree. Siblings of the same name get the same path, so a path need not be unique.
void AddObjects(GameObject& object, const std::string& parentPath, const Camera* camera, Json& out) {
  if (object.IsDestroyed() || !object.activeInHierarchy()) return;
  std::string path = parentPath.empty() ? object.name() : parentPath + "/" + object.name();
  Json entry{{"path", path}, {"active", true}};
  if (auto* text = object.GetComponent<Text>()) entry["text"] = text->text;
  if (Json rect = ScreenRect(object, camera); !rect.is_null()) entry["rect"] = std::move(rect);
  out.push_back(std::move(entry));
  for (auto* child : object.transform().children()) AddObjects(child->gameObject(), path, camera, out);
}

// {"Failure": 2, "SoftImpact": 5}: every pattern played so far.
Json HapticCounts(Engine& engine) {
  // Starts as an object so that a run without haptics writes {} and not null.
  Json counts = Json::object();
  for (auto [kind, count] : engine.services().Get<Haptics>().Counts()) counts[std::string(HapticName(kind))] = count;
  return counts;
}

// Sums of 1/60 s carry float noise that would only distract in the file.
double Rounded(double seconds) { return Rounded(seconds, 1e6); }

}  // namespace

void StateDump::SetMember(const std::string& name, Member member) { Members()[name] = std::move(member); }

// The plain json type sorts its keys, so the documented order is lost here; use CaptureOrdered
// where order matters.
nlohmann::json StateDump::Capture(Engine& engine) { return nlohmann::json(CaptureOrdered(engine)); }

nlohmann::ordered_json StateDump::CaptureOrdered(Engine& engine) {
  Json prefs = Json::object();
  for (auto& entry : engine.store().Entries())
    std::visit([&](auto& v) { prefs[entry.key] = v; }, entry.value);
  Json objects = Json::array();
  // May be null; world objects are then listed without a rect, while UI elements keep theirs.
  const Camera* camera = Camera::main();
  for (auto* root : engine.world().Roots()) AddObjects(*root, "", camera, objects);

  const TimeState& t = engine.time();
  Json dump{
      {"time", Rounded(t.time())},
      {"realtime", Rounded(t.realtimeSinceStartup())},
      {"timeScale", t.timeScale()},
      {"frame", t.frameCount()},
      {"scene", engine.world().activeScene().name},
      {"neverSleep", engine.application().sleepTimeout == SleepTimeout::NeverSleep},
      {"level", nullptr},
      {"prefs", prefs},
      {"popups", Json::array()},
      {"objects", objects},
      {"haptics", HapticCounts(engine)},
  };
  // Runs last, so a member may replace a built-in key. "level" and "popups" are placeholders that
  // hold their position in the file; a new name is appended at the end.
  for (auto& [name, member] : Members()) {
    try {
      // The member runs before its key is touched, so one that throws leaves the placeholder, or
      // no key at all, and the rest of the dump still goes out.
      dump[name] = Json(member());
    } catch (const std::exception& e) {
      Log::Error("Dump member '" + name + "' failed: " + e.what());
    }
  }
  return dump;
}

bool StateDump::Write(Engine& engine, const std::filesystem::path& file) {
  std::error_code ec;
  // The error is not looked at here: a folder that could not be made shows up below as a file that
  // does not open.
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  // Kept beside the target so that the rename stays within one file system.
  std::filesystem::path temp = file;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (out) out << CaptureOrdered(engine).dump(2) << '\n';
    // Flushing here brings out late failures, such as a full disk, while the old dump is still
    // untouched.
    if (!out || !out.flush()) {
      Log::Error("Dump '" + file.string() + "': cannot be written");
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  // Comes after the block that closes the stream, since some platforms refuse to rename an open
  // file.
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    Log::Error("Dump '" + file.string() + "': " + ec.message());
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}
