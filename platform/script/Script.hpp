#pragma once
// The headless and window script: timed lines of input and commands.
//
//   at T down X Y | move X Y | up | tap X Y | drag X1 Y1 X2 Y2 SECONDS   screen pixels, top-left
//   at T wdown X Y | wmove X Y | wtap X Y | wdrag X1 Y1 X2 Y2 SECONDS    world units
//   at T press NAME | key NAME | back | focus on|off | net on|off | ad watch|close|click
//   at T screenshot FILE | dump FILE | quit
//
// `at T` is T seconds of real time from the start; `+T` is T seconds after the previous line; an
// `at` earlier than the line before is an error. `#` starts a comment. NAME and FILE take the rest
// of the line. `back` is the device's back key (Escape).

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

enum class ScriptVerb {
  Down, Move, Up, Tap, Drag, WorldDown, WorldMove, WorldTap, WorldDrag,
  Press, Key, Back, Focus, Net, Ad, Screenshot, Dump, Quit,
};

struct ScriptLine {
  int number = 0;       // line in the file, from 1
  double time = 0;      // seconds of real time from the start
  ScriptVerb verb = ScriptVerb::Quit;
  std::vector<float> numbers;
  std::string text;     // NAME, FILE, or the on/off/watch word
  bool flag = false;    // on/off
};

struct Script {
  std::string name;               // for messages: the file as given
  std::vector<ScriptLine> lines;  // in time order, as written
  std::filesystem::path folder;   // relative FILEs are taken from here
};

struct ScriptParse {
  std::optional<Script> script;
  std::string error;  // "<file>:<line>: <what>" when the script is refused
};

ScriptParse ParseScript(std::string_view text, const std::string& name,
                        const std::filesystem::path& folder);
ScriptParse LoadScript(const std::filesystem::path& file);
