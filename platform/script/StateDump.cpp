#include "platform/script/StateDump.hpp"

#include <cmath>
#include <fstream>
#include <map>
#include <mutex>
#include <system_error>

#include "platform/log/Log.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/ui/Text.hpp"

namespace {

// Members in the documented order, for a person reading the file.
using Json = nlohmann::ordered_json;

std::map<std::string, StateDump::Member>& Members() {
  static std::map<std::string, StateDump::Member> members;
  return members;
}

void AddObjects(GameObject& object, const std::string& parentPath, Json& out) {
  if (object.IsDestroyed() || !object.activeInHierarchy()) return;
  std::string path = parentPath.empty() ? object.name() : parentPath + "/" + object.name();
  Json entry{{"path", path}, {"active", true}};
  if (auto* text = object.GetComponent<Text>()) entry["text"] = text->text;
  out.push_back(std::move(entry));
  for (auto* child : object.transform().children()) AddObjects(child->gameObject(), path, out);
}

// Sums of 1/60 s carry float noise that would only distract in the file.
double Rounded(double seconds) { return std::round(seconds * 1e6) / 1e6; }

}  // namespace

void StateDump::SetMember(const std::string& name, Member member) { Members()[name] = std::move(member); }

nlohmann::json StateDump::Capture(Engine& engine) { return nlohmann::json(CaptureOrdered(engine)); }

nlohmann::ordered_json StateDump::CaptureOrdered(Engine& engine) {
  Json prefs = Json::object();
  for (auto& entry : engine.store().Entries())
    std::visit([&](auto& v) { prefs[entry.key] = v; }, entry.value);
  Json objects = Json::array();
  for (auto* root : engine.world().Roots()) AddObjects(*root, "", objects);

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
  };
  for (auto& [name, member] : Members()) {
    try {
      dump[name] = Json(member());
    } catch (const std::exception& e) {
      Log::Error("Dump member '" + name + "' failed: " + e.what());
    }
  }
  return dump;
}

bool StateDump::Write(Engine& engine, const std::filesystem::path& file) {
  std::error_code ec;
  if (file.has_parent_path()) std::filesystem::create_directories(file.parent_path(), ec);
  std::filesystem::path temp = file;
  temp += ".tmp";
  {
    std::ofstream out(temp, std::ios::binary | std::ios::trunc);
    if (out) out << CaptureOrdered(engine).dump(2) << '\n';
    if (!out || !out.flush()) {
      Log::Error("Dump '" + file.string() + "': cannot be written");
      std::filesystem::remove(temp, ec);
      return false;
    }
  }
  std::filesystem::rename(temp, file, ec);
  if (ec) {
    Log::Error("Dump '" + file.string() + "': " + ec.message());
    std::filesystem::remove(temp, ec);
    return false;
  }
  return true;
}
