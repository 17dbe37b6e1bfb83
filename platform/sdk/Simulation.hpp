#pragma once
// What the simulated outside services do in this run (--sim FILE): reachability, Firebase,
// mediation adverts, app-open adverts and attribution. Every member is optional.

#include <array>
#include <filesystem>
#include <map>
#include <optional>
#include <string>
#include <string_view>

#include <nlohmann/json.hpp>

struct Simulation {
  struct Network {
    bool reachable = true;
    std::optional<std::string> probeUrl;
  } network;
  struct Firebase {
    std::string dependencies = "Available";
    std::string fetch = "success";  // success | failure | throttled | pending
    double fetchSeconds = 0.5;
    // What a well-run live game's server answers; a simulation file's values are added over these.
    std::map<std::string, std::string> remoteConfig{{"ad_capping_time", "45"},
                                                    {"inters_start_level", "2"},
                                                    {"popup_rate_us_level", "5,10,15,20,25,30,35,40,45,50"}};
    std::optional<std::string> remoteConfigUrl;
  } firebase;
  // What an advert request gets: an advert, no advert, a load error, or an advert that loads and
  // then fails to show. true and false in the file stand for fill and noFill.
  enum class Fill { fill, noFill, loadError, showError };
  struct Mediation {
    double initSeconds = 1;
    double loadSeconds = 1;
    Fill interstitial = Fill::fill;
    Fill rewarded = Fill::fill;
    Fill banner = Fill::fill;
    // What the simulated viewer does with a full-screen advert: watches it to the end, closes it
    // early, clicks it and then watches, or waits for the player (a tap or a script's ad line).
    std::string viewer = "watch";  // watch | close | click | wait
    double adSeconds = 3;
    // "never": the SDK drops the close callback of full-screen adverts, as real ones sometimes do.
    std::string closeCallback = "arrives";  // arrives | never
    // When a rewarded video's reward callback comes: before or after its close, or twice.
    std::string rewardCallback = "beforeClose";  // beforeClose | afterClose | twice
    double revenue = 0.0125;  // US dollars per impression
  } mediation;
  struct AppOpen {
    std::array<std::string, 3> tiers{"fill", "fill", "fill"};  // fill | fail | showError each
    double loadSeconds = 1;
  } appOpen;
  struct Attribution {
    nlohmann::json conversionData = nlohmann::json::object();
  } attribution;
};

// Reads the document; every member that is missing keeps its default, and every member that is
// wrong is logged with its JSON path and keeps its default. Returns the defaults when the text
// is not a JSON object.
Simulation ParseSimulation(std::string_view text, const std::string& name);
// The file's settings; a file that cannot be read gives the defaults with one error line.
Simulation LoadSimulation(const std::filesystem::path& file);
