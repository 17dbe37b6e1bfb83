#pragma once
// Our layer for Firebase Analytics: events with text, integer or floating-point parameters, and
// user properties. It simulates the service by appending each call as one JSON line to
// "<data-dir>/analytics.jsonl", in the order the calls were made:
//   {"event":"level_start","parameters":{"level":"5"},"time":1766451000.5}
//   {"userProperty":"level_reach","value":"5","time":1766451000.5}
// Nothing is written without a data folder.

#include <cstdint>
#include <string>
#include <utility>
#include <variant>
#include <vector>

class Engine;

namespace Firebase {

// One event parameter; its kind is kept, so a number meant as text must be given as text.
struct Parameter {
  Parameter(std::string name, std::string value) : name(std::move(name)), value(std::move(value)) {}
  Parameter(std::string name, std::int64_t value) : name(std::move(name)), value(value) {}
  Parameter(std::string name, double value) : name(std::move(name)), value(value) {}

  std::string name;
  std::variant<std::string, std::int64_t, double> value;
};

class Analytics {
 public:
  static constexpr const char* kEventsFile = "analytics.jsonl";

  explicit Analytics(Engine& engine);
  // The current engine's instance.
  static Analytics& Instance();

  void LogEvent(const std::string& name);
  void LogEvent(const std::string& name, const std::string& parameterName, double value);
  // The parameters stay in the order given.
  void LogEvent(const std::string& name, const std::vector<Parameter>& parameters);
  void SetUserProperty(const std::string& name, const std::string& value);

 private:
  Engine& engine_;
};

}  // namespace Firebase
