#pragma once
// Our layer for the Firebase calls the game makes: the dependency check and Remote Config
// (defaults, fetch with a cache expiration, activate, string values). It simulates the service
// from the run's simulation file: the dependency status, whether a fetch succeeds, fails, is
// throttled or never ends, how long it takes, and the server's values (from the file or an HTTP
// address). Activated and fetched values persist in the data folder, as on a device.

#include <functional>
#include <map>
#include <optional>
#include <string>
#include <string_view>

class Engine;

namespace Firebase {

enum class DependencyStatus {
  Available, UnavailableDisabled, UnavailableInvalid, UnavailableMissing, UnavailablePermission,
  UnavailableUpdaterequired, UnavailableUpdating, UnavailableOther,
};
std::string_view DependencyStatusName(DependencyStatus status);

class FirebaseApp {
 public:
  // `done` runs on a worker thread, as the real check's continuation may.
  static void CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done);
};

// How one fetch ended, as its task reports it.
enum class FetchStatus { Success, Failure, Throttled };

// The service's fetch info: how the latest fetch asked for went, or pending while that one is
// still under way (or before any has ended).
enum class LastFetchStatus { Success, Failure, Pending };
enum class FetchFailureReason { Throttled, Error };
struct ConfigInfo {
  LastFetchStatus lastFetchStatus = LastFetchStatus::Pending;
  FetchFailureReason lastFetchFailureReason = FetchFailureReason::Error;
  double fetchTime = -1;         // the last successful fetch, seconds since the epoch
  double throttledEndTime = -1;  // when a throttled fetch may ask again
};

enum class ValueSource { Static, Default, Remote };

struct ConfigValue {
  std::string text;
  ValueSource source = ValueSource::Static;
  const std::string& StringValue() const { return text; }
};

class RemoteConfig {
 public:
  static constexpr const char* kStateFile = "firebase-remote-config.json";

  explicit RemoteConfig(Engine& engine);
  // The current engine's instance.
  static RemoteConfig& DefaultInstance();

  // `done` runs on the main thread, in a later frame.
  void SetDefaultsAsync(std::map<std::string, std::string> defaults, std::function<void()> done);
  // Asks the server unless a successful fetch is younger than the expiration. `done` runs on
  // the main thread when the fetch ends; a "pending" fetch never ends.
  void FetchAsync(double cacheExpirationSeconds, std::function<void(FetchStatus)> done);
  // Makes the last fetched values the active ones; `done(changed)` on the main thread.
  void ActivateAsync(std::function<void(bool)> done);
  ConfigValue GetValue(const std::string& key) const;
  ConfigInfo Info() const;

  using Values = std::map<std::string, std::string>;
  // The server's answer: a JSON object of strings, else nothing (`where` names it in the log).
  static std::optional<Values> ParseAnswer(std::string_view body, const std::string& where);
  // The state file; nothing, with the reason in `problem`, unless every member has its type.
  struct State {
    Values activated, fetched;
    bool fetchedPending = false;
    double lastSuccessfulFetch = -1;
  };
  static std::optional<State> ParseState(std::string_view text, std::string& problem);

 private:
  void Later(double seconds, std::function<void()> work);
  void Finish(std::optional<std::map<std::string, std::string>> values, std::function<void(FetchStatus)> done);
  void LoadState();
  void SaveState() const;

  Engine& engine_;
  std::map<std::string, std::string> defaults_;
  std::map<std::string, std::string> activated_;
  std::map<std::string, std::string> fetched_;
  bool fetchedPending_ = false;  // fetched values not yet activated
  double lastSuccessfulFetch_ = -1;  // seconds since the epoch
  std::optional<FetchStatus> lastFetchStatus_;
  double throttledEndTime_ = -1;
  int fetchesStarted_ = 0;
  bool latestEnded_ = false;
};

}  // namespace Firebase
