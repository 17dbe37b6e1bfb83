/*
 * Turns remote configuration text into the numbers the framework reads. Default texts are handed
 * to the SDK, a fetch is started, and its completion handler consults the service's record; on
 * success it requests activation, whose callback parses the texts into the values of the running
 * game. Until that copy has happened, readers see the initial values, so code that needs remote
 * numbers must run after it.
 */
#include "framework/analytics/FirebaseRemoteConfigManager.hpp"

#include <charconv>
#include <ctime>
#include <optional>
#include <string_view>

#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"

namespace Korvan {

namespace {

// Both constants serve as initial value, as SDK default text and as fallback for unreadable text,
// which keeps the three in step.
constexpr int kDefaultCappingTime = 0;
constexpr int kDefaultStartLevel = 2;

struct RemoteValues {
  int interstitialCappingTime = kDefaultCappingTime;
  int interstitialStartLevel = kDefaultStartLevel;
  // Empty until SetupRemoteConfigs has run: the default list of levels is given to the SDK as text
  // and is not repeated here.
  std::vector<int> levelRateGamePopUp;
};

RemoteValues& Values() { return Engine::Current().moduleStates().Of<RemoteValues>(); }

// Takes seconds since the Unix epoch and drops the fraction, so 0.9 gives "1970-01-01 00:00:00".
std::string UtcText(double seconds) {
  std::time_t t = static_cast<std::time_t>(seconds);
  std::tm utc{};
  gmtime_r(&t, &utc);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M:%S", &utc);
  return text;
}

// A whole number that fits an int, spaces around it allowed; nothing for any other text, so a
// real number, an exponent or a value out of range is never read as some other number.
std::optional<int> WholeNumber(std::string_view text) {
  size_t first = text.find_first_not_of(' ');
  size_t last = text.find_last_not_of(' ');
  // Has to come before substr, which throws when its start is npos; empty text and text of nothing
  // but spaces end here.
  if (first == std::string_view::npos) return std::nullopt;
  std::string_view digits = text.substr(first, last - first + 1);
  int value = 0;
  auto [end, error] = std::from_chars(digits.data(), digits.data() + digits.size(), value);
  // from_chars stops at the first character it cannot use and still reports success: "2.5" yields
  // 2 with end at the dot, so end must be compared too. "3000000000" fails through error instead.
  if (error != std::errc() || end != digits.data() + digits.size()) return std::nullopt;
  return value;
}

int RemoteNumber(const char* key, int fallback) {
  std::string text = FirebaseRemoteConfigManager::GetValues(key).StringValue();
  if (std::optional<int> value = WholeNumber(text)) return *value;
  Log::Error(std::string(key) + ": '" + Log::Excerpt(text) +
             "' is not a whole number in the int range; using " + std::to_string(fallback));
  return fallback;
}

}  // namespace

int& FirebaseRemoteConfigManager::interstitialCappingTime() { return Values().interstitialCappingTime; }
int& FirebaseRemoteConfigManager::interstitialStartLevel() { return Values().interstitialStartLevel; }
std::vector<int>& FirebaseRemoteConfigManager::levelRateGamePopUp() { return Values().levelRateGamePopUp; }

void FirebaseRemoteConfigManager::SetupDefaultConfigs() {
  const std::map<std::string, std::string> defaults{
      {Keys::ConfigAdCappingTime, std::to_string(kDefaultCappingTime)},
      {Keys::ConfigIntersStartLevel, std::to_string(kDefaultStartLevel)},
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
  // One callback is held at a time, so a second call made before the first fetch ends replaces the
  // earlier callback.
  mFetchSuccessCallback = std::move(successCallback);
  // The lambda holds a plain pointer to this manager, which must therefore still exist when the
  // fetch ends.
  Firebase::RemoteConfig::DefaultInstance().FetchAsync(0, [this](Firebase::FetchStatus status) { FetchComplete(status); });
}

void FirebaseRemoteConfigManager::FetchComplete(Firebase::FetchStatus outcome) {
  Log::Info(outcome == Firebase::FetchStatus::Success ? "Fetch completed successfully!"
                                                      : "Fetch encountered an error.");
  Firebase::RemoteConfig& config = Firebase::RemoteConfig::DefaultInstance();
  // The service's own record decides: another fetch may have started since this one.
  Firebase::ConfigInfo info = config.Info();
  switch (info.lastFetchStatus) {
    case Firebase::LastFetchStatus::Success:
      // The flag is ignored, so the values are copied whichever result activation reports.
      config.ActivateAsync([](bool) { SetupRemoteConfigs(); });
      Log::Info("Remote data loaded and ready (last fetch time " + UtcText(info.fetchTime) + ")");
      if (mFetchSuccessCallback) mFetchSuccessCallback();
      break;
    case Firebase::LastFetchStatus::Failure:
      if (info.lastFetchFailureReason == Firebase::FetchFailureReason::Throttled)
        Log::Info("Fetch throttled until " + UtcText(info.throttledEndTime));
      else
        Log::Info("Fetch failed for unknown reason");
      break;
    // Neither the success callback nor the copy runs from here; the values stay as they were.
    case Firebase::LastFetchStatus::Pending:
      Log::Info("Latest Fetch call still pending.");
      break;
  }
}

void FirebaseRemoteConfigManager::SetupRemoteConfigs() {
  interstitialCappingTime() = RemoteNumber(Keys::ConfigAdCappingTime, kDefaultCappingTime);
  interstitialStartLevel() = RemoteNumber(Keys::ConfigIntersStartLevel, kDefaultStartLevel);
  std::string text = GetValues(Keys::ConfigPopupRateUsLevel).StringValue();
  std::vector<int>& levels = levelRateGamePopUp();
  // The list is shared by successive fetches; without clearing, a second one would append its
  // levels to the first one's.
  levels.clear();
  size_t start = 0;
  // For "5,10" the pieces start at 0 and 2, and the missing second comma ends the loop. The <=
  // lets an empty last piece be seen: "5," reaches start 2, equal to the size, logs the empty
  // piece and leaves {5}. Empty text likewise logs once and leaves no levels.
  while (start <= text.size()) {
    size_t comma = text.find(',', start);
    std::string_view piece = std::string_view(text).substr(
        start, comma == std::string::npos ? std::string::npos : comma - start);
    std::optional<int> value = WholeNumber(piece);
    if (!value) {
      Log::Error("popup_rate_us_level: '" + Log::Excerpt(piece) + "' is not an integer; the rate levels stop before it");
      return;
    }
    levels.push_back(*value);
    if (comma == std::string::npos) break;
    start = comma + 1;
  }
}

}  // namespace Korvan
