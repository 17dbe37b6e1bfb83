#pragma once
// What the tests of the real program share: where it and the shipped content are, the solution
// scripts, and a connection probe that answers (this machine has no way out).

#include <algorithm>
#include <cctype>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include <gtest/gtest.h>

#include <httplib.h>
#include <nlohmann/json.hpp>

#include "platform/script/Script.hpp"

namespace shipped {

inline const std::string kBinary = std::string(RIDDLET_BINARY_DIR) + "/app/riddlet";
inline const std::string kContent = std::string(RIDDLET_SOURCE_DIR) + "/content";
inline const std::filesystem::path kSolutions = std::filesystem::path(RIDDLET_SOURCE_DIR) / "tests" / "solutions";

// The first level is playable once the loading screen (8 s after the fetch) and the first
// transition (1 s) are over.
constexpr const char* kPlayable = "at 9.8 dump ready.json\n";

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

inline std::string Solution(const std::string& level, bool wrong = false) {
  return ReadText(kSolutions / (level + (wrong ? ".wrong.script" : ".script")));
}

// The level names of the catalogue, in play order.
inline std::vector<std::string> Catalogue() {
  return nlohmann::json::parse(ReadText(std::filesystem::path(kContent) / "LevelTable.json"))["levelPrefabs"];
}

// The level name at this place of the catalogue.
inline std::string Catalogued(int index) { return Catalogue().at(static_cast<size_t>(index)); }

// The place of the level in the catalogue, or -1.
inline int PlaceOf(const std::string& level) {
  std::vector<std::string> names = Catalogue();
  auto found = std::find(names.begin(), names.end(), level);
  return found == names.end() ? -1 : static_cast<int>(found - names.begin());
}

// For tests that take one catalogue place each: "Level_13" for the place of "Level 13".
inline std::string PlaceName(const ::testing::TestParamInfo<int>& place) {
  std::string name = Catalogued(place.param);
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

// "+T" for T seconds after the end of the script's last stroke, which may outlast its line.
inline std::string After(const std::string& script, double seconds) {
  ScriptParse parse = ParseScript(script, "solution", ".");
  double last = 0, end = 0;
  if (parse.script)
    for (const ScriptLine& line : parse.script->lines) {
      last = std::max(last, line.time);
      end = std::max(end, line.time + StrokeSeconds(line));
    }
  return "+" + std::to_string(end - last + seconds);
}

// Answers every GET with 204; `net off` in a script still makes the probe fail.
class ProbeServer {
 public:
  ProbeServer() {
    server_.Get("/", [](const httplib::Request&, httplib::Response& res) { res.status = 204; });
    port_ = server_.bind_to_any_port("127.0.0.1");
    thread_ = std::thread([this] { server_.listen_after_bind(); });
    while (!server_.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ~ProbeServer() {
    server_.stop();
    thread_.join();
  }
  std::string url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/"; }

 private:
  httplib::Server server_;
  std::thread thread_;
  int port_ = 0;
};

}  // namespace shipped
