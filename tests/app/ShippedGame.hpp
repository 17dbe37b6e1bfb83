#pragma once
// What the tests of the real program share: where it and the shipped content are, the solution
// scripts, and a connection probe that answers (this machine has no way out; ProbeServer.hpp).

#include <algorithm>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "platform/script/Script.hpp"
#include "tests/support/ProbeServer.hpp"

namespace shipped {

inline const std::string kBinary = std::string(RIDDLET_BINARY_DIR) + "/app/riddlet";
inline const std::string kContent = std::string(RIDDLET_SOURCE_DIR) + "/content";
inline const std::filesystem::path kSolutions = std::filesystem::path(RIDDLET_SOURCE_DIR) / "tests" / "solutions";

inline std::string ReadText(const std::filesystem::path& file) {
  std::ifstream in(file, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// A fresh data folder asks consent first: the player answers at 1 s.
constexpr const char* kConsent = "at 1 press Yes\n";
// From a fresh data folder to level 1 playable (start.script: consent, the app-open advert that
// ends the loading screen watched, the first transition over), dumped as ready.json.
inline const std::string kPlayable = ReadText(kSolutions / "start.script") + "+0 dump ready.json\n";
// The same for a later start, which does not ask consent again.
constexpr const char* kPlayableAgain = "at 9.2 ad watch\nat 10.2 dump ready.json\n";
// The interstitial that Next or closing the settings brings, watched, and its cover gone.
inline const std::string kInterstitialWatched = ReadText(kSolutions / "interstitial.script");
// From a won level to the next one playable: Next shows once the win text has been typed out.
inline const std::string kNext = "+3.5 press Next\n" + kInterstitialWatched;

inline std::string Solution(const std::string& level, bool wrong = false) {
  return ReadText(kSolutions / (level + (wrong ? ".wrong.script" : ".script")));
}

// The catalogue's levels in their order: the tests that play each shipped level are one test per
// level, so that a growing catalogue runs in parallel and each level has its own time limit.
inline std::vector<std::string> CatalogueLevels() {
  auto table = nlohmann::json::parse(ReadText(std::filesystem::path(kContent) / "LevelTable.json"));
  return table["levelPrefabs"].get<std::vector<std::string>>();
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
  // Appended, not "+" + string: GCC 12 warns falsely on that once inlined.
  return std::string("+").append(std::to_string(end - last + seconds));
}

// A level's solution, then Next on its win popup once the popup offers it (a stroke's win comes
// when the stroke ends), and the interstitial watched.
inline std::string SolvedThenNext(const std::string& level) {
  std::string solution = Solution(level);
  return solution + After(solution, 3.5) + " press Next\n" + kInterstitialWatched;
}

// "Level_19" for the test's name.
inline std::string LevelTestName(const std::string& level) {
  std::string name = level;
  for (char& c : name)
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  return name;
}

}  // namespace shipped
