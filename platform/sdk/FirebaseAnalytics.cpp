#include "platform/sdk/FirebaseAnalytics.hpp"

#include <nlohmann/json.hpp>

#include "platform/log/Log.hpp"
#include "platform/runtime/Engine.hpp"
#include "platform/sdk/SdkRecord.hpp"

namespace Firebase {

namespace {

// A failed write is one error line naming the call; the game goes on.
void Record(Engine& engine, const std::string& what, nlohmann::ordered_json line) {
  const std::filesystem::path& dataDir = engine.settings().dataDir;
  if (dataDir.empty()) return;  // a run that keeps nothing
  line["time"] = SdkRecord::WallSeconds();
  std::filesystem::path file = dataDir / Analytics::kEventsFile;
  if (!SdkRecord::Append(file, line))
    Log::Error("[Firebase Analytics] cannot append " + what + " to " + file.string());
}

}  // namespace

Analytics::Analytics(Engine& engine) : engine_(engine) {}

Analytics& Analytics::Instance() { return Engine::Current().Extension<Analytics>(); }

void Analytics::LogEvent(const std::string& name) { LogEvent(name, std::vector<Parameter>{}); }

void Analytics::LogEvent(const std::string& name, const std::string& parameterName, double value) {
  LogEvent(name, std::vector<Parameter>{{parameterName, value}});
}

void Analytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  for (const Parameter& p : parameters)
    std::visit([&](const auto& v) { values[p.name] = v; }, p.value);
  Record(engine_, "event '" + name + "'",
         nlohmann::ordered_json{{"event", name}, {"parameters", values}});
}

void Analytics::SetUserProperty(const std::string& name, const std::string& value) {
  Record(engine_, "user property '" + name + "'",
         nlohmann::ordered_json{{"userProperty", name}, {"value", value}});
}

}  // namespace Firebase
