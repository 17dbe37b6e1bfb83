/*
 * Simulates the attribution service: it keeps the keys and the receiver, hands over conversion
 * data and records events. InitSDK must come before StartSDK, which needs the developer key and
 * starts the delivery to the receiver. What is delivered, and whether it counts as success, comes
 * from the simulation settings. CallbackStringToDictionary can turn the delivered text back into
 * values.
 */
#include "platform/sdk/Attribution.hpp"

#include "platform/content/JsonDocument.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/runtime/Component.hpp"
#include "platform/sdk/SdkRecord.hpp"
#include "platform/sdk/ServiceClock.hpp"
#include "platform/sdk/Simulation.hpp"

Attribution::Attribution(Engine& engine) : engine_(engine) {}

Attribution& Attribution::Instance() { return Engine::Current().services().Get<Attribution>(); }

void Attribution::SetIsDebug(bool isDebug) { debug_ = isDebug; }

void Attribution::SetHost(std::string prefix, std::string hostName) {
  // An empty prefix must not leave a leading dot: "a" with "b.c" gives "a.b.c", "" with "b.c"
  // gives "b.c".
  host_ = prefix.empty() ? std::move(hostName) : prefix + "." + hostName;
  if (debug_) Log::Info("[Attribution] host: " + host_);
}

void Attribution::InitSDK(std::string devKey, std::string appId, Component* receiver) {
  devKey_ = std::move(devKey);
  appId_ = std::move(appId);
  receiver_ = receiver;
  // Checked at init so that a component of the wrong type is reported here and not silently
  // skipped at delivery. A null receiver is allowed and means that no callbacks are wanted.
  if (receiver && !dynamic_cast<AttributionReceiver*>(receiver)) {
    Log::Error("[Attribution] '" + receiver->gameObject().name() +
               "' cannot receive conversion data; no callbacks will be delivered");
    receiver_.Reset();
  }
  started_ = false;
}

void Attribution::StartSDK() {
  if (devKey_.empty()) {
    Log::Warning("[Attribution] no developer key: attribution is off");
    return;
  }
  started_ = true;
  if (debug_) Log::Info("[Attribution] started for app id '" + appId_ + "' at " + host_);
  // Each successful start delivers the data again.
  if (receiver_) DeliverConversionData();
}

void Attribution::DeliverConversionData() {
  const nlohmann::json& data = engine_.services().Get<Simulation>().attribution.conversionData;
  // An object is the conversion data; a text stands for the SDK's error message.
  bool success = data.is_object();
  // A string is taken as it is, since dump() would put quotes around it. Other kinds are dumped as
  // JSON; one that is not an object, such as null, goes to the failure callback as text.
  std::string text = data.is_string() ? data.get<std::string>() : data.dump();
  ServiceClock::AnswerAfter(engine_, 0, [receiver = receiver_, success, text] {
    // Looked up again when the answer is due, since the receiver may have gone by then; the data
    // is then dropped.
    auto* target = dynamic_cast<AttributionReceiver*>(receiver.get());
    if (!target) return;
    if (success)
      target->onConversionDataSuccess(text);
    else
      target->onConversionDataFail(text);
  });
}

void Attribution::SendEvent(const std::string& eventName,
                            const std::map<std::string, std::string>& values) {
  if (debug_) Log::Info("[Attribution] event: " + eventName);
  SdkRecord::Keep(engine_, kEventsFile, {{"event", eventName}, {"values", values}}, "[Attribution]",
                  "event '" + eventName + "'");
}

void Attribution::AFLog(const std::string& tag, const std::string& text) {
  Log::Info("[Attribution] " + tag + ": " + Log::Excerpt(text));
}

// Splits only the top level; nested objects stay JSON values.
std::map<std::string, nlohmann::json> Attribution::CallbackStringToDictionary(
    const std::string& json) {
  std::string error;
  std::optional<nlohmann::json> parsed = ParseJsonDocument(json, "callback data", error);
  // Valid JSON of another kind, such as [1], is refused like broken text. The caller gets an empty
  // map, the same as for {}, and only the log tells them apart.
  if (!parsed || !parsed->is_object()) {
    Log::Error("[Attribution] callback data is not a JSON object: " + Log::Excerpt(json));
    return {};
  }
  return parsed->get<std::map<std::string, nlohmann::json>>();
}
