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
    std::map<std::string, std::string> remoteConfig;
    std::optional<std::string> remoteConfigUrl;
  } firebase;
  struct Mediation {
    double initSeconds = 1;
    double loadSeconds = 1;
    bool interstitial = true;
    bool rewarded = true;
    bool banner = true;
    std::string viewer = "watch";  // watch | close | click
    double adSeconds = 3;
  } mediation;
  struct AppOpen {
    std::array<std::string, 3> tiers{"fill", "fill", "fill"};  // fill | fail each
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
