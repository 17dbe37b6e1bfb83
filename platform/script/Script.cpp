/*
 * Turns the text of an input script into a list of timed commands, or into one message with the
 * name and line of the first mistake. LoadScript checks a file's size, reads it and passes the
 * text to ParseScript, which looks up each command in kVerbs and lets the entry found decide how
 * the rest of the line is read. Times become absolute seconds that may not decrease or pass
 * AssetBudget::kRunSeconds. An error ends parsing at once, so no partial script is returned.
 */
#include "platform/script/Script.hpp"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <fstream>
#include <sstream>

#include "platform/content/AssetBudget.hpp"

namespace {

constexpr int kStroke = -1;

struct VerbInfo {
  const char* word;
  ScriptVerb verb;
  int numbers;     // how many numbers follow; kStroke: SECONDS, then two or more X Y points
  bool takesText;  // the rest of the line
};

// The parser works from these entries: `drag` takes five numbers, the fifth being its duration,
// while a path puts the duration first because its number of points varies.
constexpr std::array<VerbInfo, 20> kVerbs{{
    {"down", ScriptVerb::Down, 2, false},
    {"move", ScriptVerb::Move, 2, false},
    {"up", ScriptVerb::Up, 0, false},
    {"tap", ScriptVerb::Tap, 2, false},
    {"drag", ScriptVerb::Drag, 5, false},
    {"wdown", ScriptVerb::WorldDown, 2, false},
    {"wmove", ScriptVerb::WorldMove, 2, false},
    {"wtap", ScriptVerb::WorldTap, 2, false},
    {"wdrag", ScriptVerb::WorldDrag, 5, false},
    {"path", ScriptVerb::Path, kStroke, false},
    {"wpath", ScriptVerb::WorldPath, kStroke, false},
    {"press", ScriptVerb::Press, 0, true},
    {"key", ScriptVerb::Key, 0, true},
    {"back", ScriptVerb::Back, 0, false},
    {"focus", ScriptVerb::Focus, 0, true},
    {"net", ScriptVerb::Net, 0, true},
    {"ad", ScriptVerb::Ad, 0, true},
    {"screenshot", ScriptVerb::Screenshot, 0, true},
    {"dump", ScriptVerb::Dump, 0, true},
    {"quit", ScriptVerb::Quit, 0, false},
}};

std::string_view Trim(std::string_view s) {
  // Cutting '\r' lets files with Windows line ends parse the same way.
  size_t a = s.find_first_not_of(" \t\r");
  if (a == std::string_view::npos) return {};
  size_t b = s.find_last_not_of(" \t\r");
  return s.substr(a, b - a + 1);
}

// Splits off the first word; `rest` keeps what follows, trimmed.
std::string_view NextWord(std::string_view& rest) {
  rest = Trim(rest);
  // From "at 1.5 up" this returns "at" and leaves "1.5 up". An empty `rest` gives an empty word,
  // which Number refuses, so missing arguments need no check of their own.
  size_t end = rest.find_first_of(" \t");
  std::string_view word = rest.substr(0, end);
  rest = end == std::string_view::npos ? std::string_view{} : Trim(rest.substr(end));
  return word;
}

std::optional<double> Number(std::string_view word) {
  double value = 0;
  auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
  // The whole word must be a number: "12px" fails, and so do "inf" and "nan", which from_chars
  // itself accepts.
  if (ec != std::errc() || end != word.data() + word.size() || !std::isfinite(value)) return std::nullopt;
  return value;
}

std::string Seconds(double t) {
  char text[32];
  std::snprintf(text, sizeof text, "%g", t);
  return text;
}

std::string_view StripComment(std::string_view line) {
  // Only a '#' at the start or after a blank opens a comment, so a name such as "Item#2" stays
  // whole.
  for (size_t i = 0; i < line.size(); ++i)
    if (line[i] == '#' && (i == 0 || line[i - 1] == ' ' || line[i - 1] == '\t')) return line.substr(0, i);
  return line;
}

}  // namespace

ScriptParse ParseScript(std::string_view text, const std::string& name,
                        const std::filesystem::path& folder) {
  Script script;
  script.name = name;
  script.folder = folder;
  double previous = 0;
  int number = 0;
  std::istringstream in{std::string(text)};
  for (std::string raw; std::getline(in, raw);) {
    // Counts blank and comment lines too, so messages match the line numbers of an editor.
    ++number;
    std::string_view rest = Trim(StripComment(raw));
    if (rest.empty()) continue;
    auto fail = [&](const std::string& what) {
      return ScriptParse{std::nullopt, name + ":" + std::to_string(number) + ": " + what};
    };

    ScriptLine line;
    line.number = number;
    std::string_view when = NextWord(rest);
    if (when == "at") {
      std::string_view word = NextWord(rest);
      auto t = Number(word);
      if (!t || *t < 0) return fail("expected a time in seconds after 'at'");
      if (*t < previous)
        return fail("'at " + std::string(word) + "' goes back in time: the line before is at " + Seconds(previous));
      line.time = *t;
    } else if (when.size() > 1 && when[0] == '+') {
      auto t = Number(when.substr(1));
      if (!t || *t < 0) return fail("expected a time in seconds after '+'");
      // Counted from the start of the previous command, not from the end of its stroke: after "at
      // 2", "+0.5" means 2.5.
      line.time = previous + *t;
    } else {
      return fail("a line starts with 'at T' or '+T', not '" + std::string(when) + "'");
    }
    if (line.time > AssetBudget::kRunSeconds)
      return fail("the line comes at " + Seconds(line.time) + " s, past the longest run (" +
                  Seconds(AssetBudget::kRunSeconds) + " s)");
    previous = line.time;

    std::string_view word = NextWord(rest);
    auto info = std::find_if(kVerbs.begin(), kVerbs.end(), [&](const VerbInfo& v) { return word == v.word; });
    if (info == kVerbs.end()) return fail("unknown command '" + std::string(word) + "'");
    line.verb = info->verb;
    const std::string verb = std::string("'") + info->word + "'";
    if (info->numbers == kStroke) {
      while (!rest.empty()) {
        auto n = Number(NextWord(rest));
        if (!n) return fail(verb + " expects only numbers");
        line.numbers.push_back(static_cast<float>(*n));
      }
      // One duration and at least two points make 1 + 2 * 2 = 5 numbers, and each further point
      // adds two, so an even count means half a point.
      if (line.numbers.size() < 5 || line.numbers.size() % 2 == 0)
        return fail(verb + " expects SECONDS and then two or more X Y points");
      if (line.numbers[0] < 0) return fail("a path cannot last a negative time");
    }
    // Does nothing for paths, since kStroke is -1 and their numbers are already read.
    for (int i = 0; i < info->numbers; ++i) {
      std::string_view w = NextWord(rest);
      auto n = Number(w);
      if (!n) return fail(verb + " expects " + std::to_string(info->numbers) + " numbers");
      line.numbers.push_back(static_cast<float>(*n));
    }
    if (info->takesText) {
      // Takes the rest of the line with its inner spaces, so names of several words need no
      // quotes.
      line.text = std::string(rest);
      if (line.text.empty()) return fail(verb + " expects a name");
      rest = {};
    }
    if (!rest.empty()) return fail("unexpected '" + std::string(rest) + "' after '" + info->word + "'");

    if (line.verb == ScriptVerb::Focus || line.verb == ScriptVerb::Net) {
      if (line.text != "on" && line.text != "off") return fail("expected 'on' or 'off'");
      line.flag = line.text == "on";
    }
    if (line.verb == ScriptVerb::Ad && line.text != "watch" && line.text != "close" && line.text != "click")
      return fail("expected 'watch', 'close' or 'click'");
    if ((line.verb == ScriptVerb::Drag || line.verb == ScriptVerb::WorldDrag) && line.numbers[4] < 0)
      return fail("a drag cannot last a negative time");
    // Works for every verb, as StrokeSeconds gives 0 for those without a duration.
    if (StrokeSeconds(line) > AssetBudget::kRunSeconds)
      return fail("a stroke cannot last longer than the longest run (" +
                  Seconds(AssetBudget::kRunSeconds) + " s)");
    script.lines.push_back(std::move(line));
  }
  return {std::move(script), ""};
}

// Knows where each verb keeps its duration. The line's numbers must be filled in first, as
// ParseScript does before calling it, because the elements are read unchecked.
float StrokeSeconds(const ScriptLine& line) {
  switch (line.verb) {
    case ScriptVerb::Drag:
    case ScriptVerb::WorldDrag:
      return line.numbers[4];
    case ScriptVerb::Path:
    case ScriptVerb::WorldPath:
      return line.numbers[0];
    default:
      return 0;
  }
}

ScriptParse LoadScript(const std::filesystem::path& file) {
  // With an error code a missing file does not throw here; the failed open below reports it. The
  // size is checked first so that a file over the limit is never read into memory.
  std::error_code ec;
  if (auto bytes = std::filesystem::file_size(file, ec); !ec)
    if (std::string refused = AssetBudget::FileTooLarge(bytes); !refused.empty())
      return {std::nullopt, file.string() + ": " + refused};
  std::ifstream in(file, std::ios::binary);
  if (!in) return {std::nullopt, file.string() + ": cannot be read"};
  std::ostringstream text;
  text << in.rdbuf();
  // The file path serves as the script's name, so parse errors begin with it.
  return ParseScript(text.str(), file.string(), file.parent_path());
}
