/*
 * Fetches the remote values and turns their texts into the typed numbers the framework reads.
 * FetchData stores the caller's callback and starts the fetch; FetchComplete then requests
 * activation and runs the callback on success, or just logs the outcome otherwise. Once activated,
 * SetupRemoteConfigs copies the values into a RemoteValues held by the current engine, which the
 * static accessors return by reference.
 */
#include "framework/analytics/FirebaseRemoteConfigManager.hpp"

#include <charconv>
#include <ctime>

#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/sdk/ServiceClock.hpp"

namespace Korvan {

namespace {

// Used for the time in the throttled log line; no retry is scheduled from it.
constexpr double kThrottleSeconds = 3600;

// The two numbers start equal to the registered defaults, but the rate levels stay empty until
// SetupRemoteConfigs has run.
struct RemoteValues {
  int interstitialCappingTime = 0;
  int interstitialStartLevel = 2;
  std::vector<int> levelRateGamePopUp;
};

RemoteValues& Values() { return Engine::Current().Extension<RemoteValues>(); }

std::string UtcText(double seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
  return text;
}

// A 64-bit integer cut to 32 bits, as the SDK's long value is; 0 for a text that is none.
int LongValue(const std::string& text) {
  // from_chars leaves this 0 when the text does not begin with a number, yet accepts a numeric
  // beginning: "12abc" gives 12, "abc" gives 0. The cast keeps the low 32 bits, so 4294967298
  // becomes 2.
  long long value = 0;
  std::from_chars(text.data(), text.data() + text.size(), value);
  return static_cast<int>(value);
}

std::string Trimmed(const std::string& piece) {
  size_t first = piece.find_first_not_of(' ');
  size_t last = piece.find_last_not_of(' ');
  return first == std::string::npos ? "" : piece.substr(first, last - first + 1);
}

}  // namespace

int& FirebaseRemoteConfigManager::interstitialCappingTime() { return Values().interstitialCappingTime; }
int& FirebaseRemoteConfigManager::interstitialStartLevel() { return Values().interstitialStartLevel; }
std::vector<int>& FirebaseRemoteConfigManager::levelRateGamePopUp() { return Values().levelRateGamePopUp; }

void FirebaseRemoteConfigManager::SetupDefaultConfigs() {
  const std::map<std::string, std::string> defaults{
      {Keys::ConfigAdCappingTime, "0"},
      {Keys::ConfigIntersStartLevel, "2"},
      {Keys::ConfigPopupRateUsLevel, "5,10,15,20,25,30,35,40,45,50,55,60,65"}};
  SetupDefaultConfigs(&defaults);
}

// Not awaited: the defaults are in place before any later read on the main thread.
void FirebaseRemoteConfigManager::SetupDefaultConfigs(const std::map<std::string, std::string>* defaults) {
  if (!defaults) return;
  Firebase::RemoteConfig::DefaultInstance().SetDefaultsAsync(*defaults, [] {});
}

Firebase::ConfigValue FirebaseRemoteConfigManager::GetValues(const std::string& key) {
  return Firebase::RemoteConfig::DefaultInstance().GetValue(key);
}

void FirebaseRemoteConfigManager::FetchData(std::function<void()> successCallback) {
  // One callback is held at a time, so a second fetch started before the first has finished
  // replaces the first one's callback.
  mFetchSuccessCallback = std::move(successCallback);
  Firebase::RemoteConfig::DefaultInstance().FetchAsync(0, [this](Firebase::FetchStatus status) { FetchComplete(status); });
}

void FirebaseRemoteConfigManager::FetchComplete(Firebase::FetchStatus status) {
  using Firebase::FetchStatus;
  Log::Info(status == FetchStatus::Success ? "Fetch completed successfully!" : "Fetch encountered an error.");
  Engine& engine = Engine::Current();
  switch (status) {
    case FetchStatus::Success:
      // The copy waits for activation because GetValue does not return fetched values before that.
      // The bool is ignored, so the values are copied whatever it says.
      Firebase::RemoteConfig::DefaultInstance().ActivateAsync([](bool) { SetupRemoteConfigs(); });
      Log::Info("Remote data loaded and ready (last fetch time " + UtcText(ServiceClock::DeviceSeconds(engine)) + ")");
      if (mFetchSuccessCallback) mFetchSuccessCallback();
      break;
    case FetchStatus::Throttled:
      Log::Info("Fetch throttled until " + UtcText(ServiceClock::DeviceSeconds(engine) + kThrottleSeconds));
      break;
    case FetchStatus::Failure:
      Log::Info("Fetch failed for unknown reason");
      break;
  }
}

void FirebaseRemoteConfigManager::SetupRemoteConfigs() {
  interstitialCappingTime() = LongValue(GetValues(Keys::ConfigAdCappingTime).StringValue());
  interstitialStartLevel() = LongValue(GetValues(Keys::ConfigIntersStartLevel).StringValue());
  std::string text = GetValues(Keys::ConfigPopupRateUsLevel).StringValue();
  std::vector<int>& levels = levelRateGamePopUp();
  // Emptied first, since a later fetch would otherwise append its levels to the earlier ones.
  levels.clear();
  size_t start = 0;
  // The test is <= so that an empty last piece is still examined: "5,10," leaves start at 5, the
  // text's size, and the empty piece is reported after 5 and 10 were stored. An empty text
  // likewise logs the error and leaves no levels.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    std::string piece = Trimmed(text.substr(start, comma == std::string::npos ? std::string::npos : comma - start));
    int value = 0;
    auto [end, error] = std::from_chars(piece.data(), piece.data() + piece.size(), value);
    // The whole piece must be a number, unlike in LongValue. "5, 10 ,7x,20" keeps 5 and 10, then
    // stops at "7x", so 20 is not read either.
    if (piece.empty() || error != std::errc() || end != piece.data() + piece.size()) {
      Log::Error("popup_rate_us_level: '" + piece + "' is not an integer; the rate levels stop before it");
      return;
    }
    levels.push_back(value);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}

}  // namespace Korvan
