/*
 * Answers the dependency check and moves remote values through two stages: a fetch that succeeds
 * fills fetched_, and ActivateAsync copies that to activated_, where GetValue looks before it
 * tries defaults_. Answers arrive through ServiceClock or the web request, and their callbacks
 * hold this, so the object must stay alive until they have run. Fetched and activated values are
 * saved when they change and read back by the constructor. Defaults are not saved, so they must be
 * set again in each run.
 */
#include "platform/sdk/FirebaseRemoteConfig.hpp"

#include <array>
#include <thread>

#include <nlohmann/json.hpp>

#include "platform/content/JsonDocument.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/net/Web.hpp"
#include "platform/sdk/ServiceClock.hpp"
#include "platform/sdk/Simulation.hpp"

namespace Firebase {

namespace {

constexpr double kThrottleSeconds = 3600;

constexpr std::array<std::pair<DependencyStatus, std::string_view>, 8> kStatusNames{{
    {DependencyStatus::Available, "Available"},
    {DependencyStatus::UnavailableDisabled, "UnavailableDisabled"},
    {DependencyStatus::UnavailableInvalid, "UnavailableInvalid"},
    {DependencyStatus::UnavailableMissing, "UnavailableMissing"},
    {DependencyStatus::UnavailablePermission, "UnavailablePermission"},
    {DependencyStatus::UnavailableUpdaterequired, "UnavailableUpdaterequired"},
    {DependencyStatus::UnavailableUpdating, "UnavailableUpdating"},
    {DependencyStatus::UnavailableOther, "UnavailableOther"},
}};

// A JSON object of strings, as the server answers; nothing when it is not one.
std::optional<std::map<std::string, std::string>> StringValues(const nlohmann::json& object) {
  if (!object.is_object()) return std::nullopt;
  std::map<std::string, std::string> values;
  for (auto& [key, value] : object.items()) {
    // One value of another type rejects the whole object: {"a":"1","b":2} gives nothing, not a map
    // with a alone.
    if (!value.is_string()) return std::nullopt;
    values[key] = value.get<std::string>();
  }
  return values;
}

}  // namespace

std::string_view DependencyStatusName(DependencyStatus status) {
  for (auto& [s, name] : kStatusNames)
    if (s == status) return name;
  return "UnavailableOther";
}

void FirebaseApp::CheckAndFixDependenciesAsync(std::function<void(DependencyStatus)> done) {
  std::string name = Engine::Current().services().Get<Simulation>().firebase.dependencies;
  DependencyStatus status = DependencyStatus::UnavailableOther;
  bool known = false;
  for (auto& [s, n] : kStatusNames)
    if (n == name) status = s, known = true;
  if (!known) Log::Warning("Firebase simulation: unknown dependency status '" + Log::Excerpt(name) + "', reported as UnavailableOther");
  // The continuation runs on a worker thread, as the real check's may, but at a set moment: the
  // main thread waits for it, so what it posts lands in the same frame of every run.
  ServiceClock::AnswerAfter(Engine::Current(), 0, [status, done = std::move(done)] {
#ifdef __EMSCRIPTEN__
    done(status);  // the page has one thread
#else
    // The lambda can capture by reference because join holds this frame until the worker has
    // finished.
    std::thread worker([&] { done(status); });
    worker.join();
#endif
  });
}

RemoteConfig::RemoteConfig(Engine& engine) : engine_(engine) { LoadState(); }

RemoteConfig& RemoteConfig::DefaultInstance() { return Engine::Current().services().Get<RemoteConfig>(); }

void RemoteConfig::Later(double seconds, std::function<void()> work) {
  ServiceClock::AnswerAfter(engine_, seconds, std::move(work));
}

void RemoteConfig::SetDefaultsAsync(std::map<std::string, std::string> defaults, std::function<void()> done) {
  // Merges into the earlier defaults: a key given again takes the new value, the others stay.
  for (auto& [key, value] : defaults) defaults_[key] = value;
  Later(0, std::move(done));
}

void RemoteConfig::FetchAsync(double cacheExpirationSeconds, std::function<void(FetchStatus)> done) {
  const Simulation::Firebase& sim = engine_.services().Get<Simulation>().firebase;
  // The fetch info tells of the latest fetch asked for: pending until that one has ended, however
  // an earlier one still under way ends.
  int fetch = ++fetchesStarted_;
  latestEnded_ = false;
  // Wraps done so that an ending first updates the fetch info, then tells the caller. With fetch 1
  // still running when fetch 2 starts, fetchesStarted_ is 2, so the end of 1 leaves the info
  // pending, though its own caller still hears the result.
  done = [this, fetch, done = std::move(done)](FetchStatus status) {
    if (fetch == fetchesStarted_) {
      latestEnded_ = true;
      lastFetchStatus_ = status;
    }
    done(status);
  };
  // Answers from the cache when the last success is recent enough: fetched at 1000 with an
  // expiration of 3600, a call at 2000 sees an age of 1000 and asks nobody. An expiration of 0
  // skips the cache, and a negative time means that no fetch has succeeded yet.
  if (lastSuccessfulFetch_ >= 0 && cacheExpirationSeconds > 0 &&
      ServiceClock::DeviceSeconds(engine_) - lastSuccessfulFetch_ < cacheExpirationSeconds) {
    Later(0, [done] { done(FetchStatus::Success); });
    return;
  }
  // latestEnded_ is already false, so Info reports pending until a later fetch ends; done is
  // dropped uncalled.
  if (sim.fetch == "pending") return;  // the service never answers
  bool offline = !engine_.reachability().Reachable();
  if (offline || sim.fetch == "failure" || sim.fetch == "throttled") {
    // Being offline turns a simulated throttle into a plain failure, so throttledEndTime_ stays as
    // it was.
    FetchStatus status = sim.fetch == "throttled" && !offline ? FetchStatus::Throttled : FetchStatus::Failure;
    Later(sim.fetchSeconds, [this, status, done] {
      if (status == FetchStatus::Throttled)
        throttledEndTime_ = ServiceClock::DeviceSeconds(engine_) + kThrottleSeconds;
      done(status);
    });
    return;
  }
  if (!sim.remoteConfigUrl) {
    Later(sim.fetchSeconds, [this, values = sim.remoteConfig, done] { Finish(values, done); });
    return;
  }
  // An HTTP fetch lasts as long as its request does; fetchSeconds plays no part.
  auto request = Web::Get(*sim.remoteConfigUrl);
  request->OnDone([this, done, url = *sim.remoteConfigUrl](const HttpResult& result) {
    if (!result.ok) {
      Finish(std::nullopt, done);
      return;
    }
    Finish(ParseAnswer(result.body, url), done);
  });
}

void RemoteConfig::Finish(std::optional<std::map<std::string, std::string>> values,
                          std::function<void(FetchStatus)> done) {
  // Without values, the earlier fetched_, its pending flag and the time of the last success stay
  // untouched, so a failed fetch loses nothing already held.
  if (values) {
    fetched_ = std::move(*values);
    fetchedPending_ = true;
    lastSuccessfulFetch_ = ServiceClock::DeviceSeconds(engine_);
    SaveState();
  }
  // Moving from *values leaves the optional engaged, so this test still tells success from
  // failure.
  done(values ? FetchStatus::Success : FetchStatus::Failure);
}

ConfigInfo RemoteConfig::Info() const {
  ConfigInfo info;
  info.fetchTime = lastSuccessfulFetch_;
  info.throttledEndTime = throttledEndTime_;
  if (!latestEnded_ || !lastFetchStatus_) return info;
  info.lastFetchStatus = *lastFetchStatus_ == FetchStatus::Success ? LastFetchStatus::Success
                                                                   : LastFetchStatus::Failure;
  // A throttled fetch shows as Failure with the reason Throttled. The other endings, even a
  // success, leave the reason at its default, Error, so read lastFetchStatus first.
  if (*lastFetchStatus_ == FetchStatus::Throttled)
    info.lastFetchFailureReason = FetchFailureReason::Throttled;
  return info;
}

void RemoteConfig::ActivateAsync(std::function<void(bool)> done) {
  // Compared before the copy below makes both maps equal. Fetching the same values again therefore
  // activates them with changed false, as does a call with nothing pending.
  bool changed = fetchedPending_ && fetched_ != activated_;
  if (fetchedPending_) {
    activated_ = fetched_;
    fetchedPending_ = false;
    SaveState();
  }
  Later(0, [done, changed] { done(changed); });
}

ConfigValue RemoteConfig::GetValue(const std::string& key) const {
  // A remote value wins even when it is empty text; the source tells it from a key found nowhere.
  if (auto it = activated_.find(key); it != activated_.end()) return {it->second, ValueSource::Remote};
  if (auto it = defaults_.find(key); it != defaults_.end()) return {it->second, ValueSource::Default};
  return {"", ValueSource::Static};
}

std::optional<RemoteConfig::Values> RemoteConfig::ParseAnswer(std::string_view body, const std::string& where) {
  std::string error;
  auto document = ParseJsonDocument(body, where, error);
  auto values = document ? StringValues(*document) : std::nullopt;
  if (!values)
    Log::Error("Firebase simulation: " + where + " did not answer a JSON object of strings: " + Log::Excerpt(body));
  return values;
}

std::optional<RemoteConfig::State> RemoteConfig::ParseState(std::string_view text, std::string& problem) {
  auto document = ParseJsonDocument(text, kStateFile, problem);
  if (!document) return std::nullopt;
  // Every member is checked before any is taken: a wrong type must not throw later, start after start.
  auto member = [&](const char* name, bool (nlohmann::json::*is)() const noexcept) {
    return !document->contains(name) || ((*document)[name].*is)();
  };
  std::optional<Values> activated, fetched;
  if (document->is_object() && member("fetchedPending", &nlohmann::json::is_boolean) &&
      member("lastSuccessfulFetch", &nlohmann::json::is_number)) {
    activated = StringValues(document->value("activated", nlohmann::json::object()));
    fetched = StringValues(document->value("fetched", nlohmann::json::object()));
  }
  if (!activated || !fetched) {
    problem = "a member of the wrong type";
    return std::nullopt;
  }
  return State{std::move(*activated), std::move(*fetched), document->value("fetchedPending", false),
               document->value("lastSuccessfulFetch", -1.0)};
}

void RemoteConfig::LoadState() {
  if (engine_.settings().dataDir.empty()) return;  // a run that keeps nothing
  auto text = engine_.files().ReadAllText(kStateFile);
  if (!text) return;
  std::string problem;
  std::optional<State> state = ParseState(*text, problem);
  if (!state) {
    engine_.files().MoveAside(kStateFile, "is not a remote-config state (" + problem + "), so there are no remote values");
    return;
  }
  // Members are set after the whole text has been accepted, so a rejected file leaves their
  // initial values in place.
  activated_ = std::move(state->activated);
  fetched_ = std::move(state->fetched);
  fetchedPending_ = state->fetchedPending;
  lastSuccessfulFetch_ = state->lastSuccessfulFetch;
}

void RemoteConfig::SaveState() const {
  if (engine_.settings().dataDir.empty()) return;
  nlohmann::json state{{"activated", activated_},
                       {"fetched", fetched_},
                       {"fetchedPending", fetchedPending_},
                       {"lastSuccessfulFetch", lastSuccessfulFetch_}};
  engine_.files().WriteAllText(kStateFile, state.dump(2));
}

}  // namespace Firebase
