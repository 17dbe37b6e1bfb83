/*
 * Turns each analytics call into one ordered JSON object and hands it to SdkRecord::Keep; the two
 * short LogEvent overloads funnel into the one that takes a parameter list.
 */
#include "platform/sdk/FirebaseAnalytics.hpp"

#include <nlohmann/json.hpp>

#include "platform/engine/Engine.hpp"
#include "platform/sdk/SdkRecord.hpp"

namespace Firebase {

namespace {

void Record(Engine& engine, const std::string& what, nlohmann::ordered_json line) {
  SdkRecord::Keep(engine, Analytics::kEventsFile, std::move(line), "[Firebase Analytics]", what);
}

}  // namespace

Analytics::Analytics(Engine& engine) : engine_(engine) {}

Analytics& Analytics::Instance() { return Engine::Current().services().Get<Analytics>(); }

void Analytics::LogEvent(const std::string& name) { LogEvent(name, std::vector<Parameter>{}); }

void Analytics::LogEvent(const std::string& name, const std::string& parameterName, double value) {
  LogEvent(name, std::vector<Parameter>{{parameterName, value}});
}

void Analytics::LogEvent(const std::string& name, const std::vector<Parameter>& parameters) {
  nlohmann::ordered_json values = nlohmann::ordered_json::object();
  // Visiting the variant stores the value with its own JSON type: text "5" stays "5" and the
  // integer 5 stays 5. A name given twice keeps its first place and takes the last value.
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
