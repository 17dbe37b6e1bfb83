#pragma once
// Our layer for the attribution SDK the game starts: debug logging, host, start with a developer
// key, conversion-data callbacks and in-app events. It simulates the service: the conversion
// data comes from the run's simulation file (an object is a success, a text an error) and reaches
// the receiver through the main-thread queue in a later frame; events are appended as JSON lines
// to "<data-dir>/attribution.jsonl". The developer key is a secret and is never logged.

#include <map>
#include <string>

#include <nlohmann/json.hpp>

#include "platform/runtime/Object.hpp"

class Component;
class Engine;

// Implemented by the component that receives the SDK's callbacks, on the main thread.
class AttributionReceiver {
 public:
  virtual ~AttributionReceiver() = default;
  virtual void onConversionDataSuccess(const std::string& conversionData) = 0;
  virtual void onConversionDataFail(const std::string& error) = 0;
  virtual void onAppOpenAttribution(const std::string& attributionData) = 0;
  virtual void onAppOpenAttributionFailure(const std::string& error) = 0;
};

class Attribution {
 public:
  static constexpr const char* kEventsFile = "attribution.jsonl";
  static constexpr const char* kStandardHost = "appsflyersdk.com";

  explicit Attribution(Engine& engine);
  // The current engine's instance.
  static Attribution& Instance();

  void SetIsDebug(bool isDebug);
  void SetHost(std::string prefix, std::string hostName);
  // The receiver must be a component that implements AttributionReceiver, or null for none; a
  // receiver destroyed before a callback arrives misses it.
  void InitSDK(std::string devKey, std::string appId, Component* receiver);
  // Without a developer key nothing starts and one warning says that attribution is off.
  void StartSDK();
  bool Started() const { return started_; }
  // Appends {"event", "values", "time"} as one line; nothing without a data folder.
  void SendEvent(const std::string& eventName, const std::map<std::string, std::string>& values);

  // The SDK's own log line: "[Attribution] <tag>: <text>".
  static void AFLog(const std::string& tag, const std::string& text);
  // A callback's JSON text as a dictionary; empty, with one error line, when it is not an object.
  static std::map<std::string, nlohmann::json> CallbackStringToDictionary(const std::string& json);

 private:
  void DeliverConversionData();

  Engine& engine_;
  bool debug_ = false;
  std::string host_ = kStandardHost;
  std::string devKey_;
  std::string appId_;
  Ref<Component> receiver_;
  bool started_ = false;
};
