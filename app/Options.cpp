/*
 * Turns the command line into an Options value or a message saying what is wrong with it, and
 * works out the folders used when none is named. ParseOptions walks the arguments once, checks
 * each value as it comes and leaves the one check that spans two options to the end. The functions
 * after it answer questions about the disk: where progress goes, where the content pack is and
 * which scene comes first. The usage and help texts are plain literals.
 */
#include "app/Options.hpp"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <system_error>

#include "platform/content/AssetBudget.hpp"

// Nothing ties this list to the parser: an option added to ParseOptions has to be added here and
// to kHelp by hand.
const char* const kUsage =
    "usage: riddlet [--headless] [--data-dir DIR] [--content DIR] [--script FILE] [--seconds S]\n"
    "               [--sim FILE] [--seed N] [--size WxH] [--safe-area T,B,L,R] [--log FILE]\n"
    "               [--log-level LEVEL] [--screenshot-dir DIR] [--dump-dir DIR] [--record FILE] [--developer]\n"
    "               [--help]";

// Several defaults are written out as text. The 1 s and 10 s of --seconds repeat kTailAfterScript
// and kSpanWithoutScript in app/Host.cpp, so a change there needs one here.
const char* const kHelp =
    "Riddlet, a one-finger puzzle game.\n"
    "\n"
    "options (defaults in brackets):\n"
    "  --headless            no window; each frame waits for the HTTP answers in flight, so\n"
    "                        a run is the same every time [a portrait window scaled to\n"
    "                        the desktop]\n"
    "  --data-dir DIR        progress (DIR/prefs.sqlite3) and data files (DIR/files/)\n"
    "                        [$XDG_DATA_HOME/riddlet, else ~/.local/share/riddlet]\n"
    "  --content DIR         the content pack [content/ beside the binary or up to three\n"
    "                        folders above it, else in the source tree]\n"
    "  --script FILE         timed input and commands, see below [none]\n"
    "  --seconds S           stop after S seconds of the game's clock, at most 86400\n"
    "                        [window: until closed; headless: 1 s after the script's last\n"
    "                        line, 10 s without one]\n"
    "  --sim FILE            what the simulated outside services do, JSON\n"
    "                        [every advert fills, every service answers]\n"
    "  --seed N              seed of the game's random numbers [0]\n"
    "  --size WxH            headless screen size in pixels [1080x1920]\n"
    "  --safe-area T,B,L,R   headless: the screen's safe-area insets (notch, rounded corners,\n"
    "                        home indicator) in pixels, top, bottom, left, right\n"
    "                        [0,0,0,0; the window uses the platform's, none on a desktop]\n"
    "  --log FILE            also append the log to FILE [standard error only]\n"
    "  --log-level LEVEL     the least level shown: error, warning, info or debug\n"
    "                        [warning; info with --developer]\n"
    "  --screenshot-dir DIR  where relative screenshot files go [the script's folder]\n"
    "  --dump-dir DIR        where relative dump files go [the script's folder]\n"
    "  --record FILE         write the run's input as a script that replays it headless to the\n"
    "                        same state [not recorded]\n"
    "  --developer           the developer tools: the level-select panel on F1, and the level on\n"
    "                        screen built again when one of its files changes [off]\n"
    "  --help                this text\n"
    "\n"
    "script lines ('#' starts a comment; 'at T' is T seconds from the start and never earlier\n"
    "than the line before, '+T' is T seconds after the previous line; times and strokes at\n"
    "most 86400 s; screen pixels from the top-left corner):\n"
    "  at T down X Y | move X Y | up | tap X Y | drag X1 Y1 X2 Y2 SECONDS\n"
    "  at T wdown X Y | wmove X Y | wtap X Y | wdrag X1 Y1 X2 Y2 SECONDS   world units\n"
    "  at T press NAME       click the active button or toggle named NAME\n"
    "  at T key NAME         Escape, C, Alpha1, F1, ...\n"
    "  at T back             the back key (Escape)\n"
    "  at T focus on|off     application focus and pause\n"
    "  at T net on|off       network reachability and HTTP results\n"
    "  at T ad watch|close|click\n"
    "  at T screenshot FILE  PNG of the frame\n"
    "  at T dump FILE        JSON: time, scene, neverSleep, level, persisted keys, popups,\n"
    "                        active objects with their text and screen rectangle\n"
    "  at T quit\n"
    "\n"
    "exit status: 0 after a run, 2 for a command-line or script error, 1 when the game cannot\n"
    "start at all.";

namespace {

// The whole text must be the number: from_chars stops at the first character it cannot use, so
// "12px" fails because the end is not reached. Empty text, a leading space and a value too large
// for T fail as well.
template <typename T>
bool ParseNumber(const std::string& text, T& out) {
  auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), out);
  return ec == std::errc() && end == text.data() + text.size();
}

// Four whole numbers, "T,B,L,R".
bool ParseInsets(const std::string& text, SafeInsets& out) {
  // The order here is the order of the text: top, bottom, left, right.
  int* fields[] = {&out.top, &out.bottom, &out.left, &out.right};
  size_t start = 0;
  for (size_t i = 0; i < 4; ++i) {
    // The first three numbers end at a comma and the fourth takes all that is left. "90,40,0"
    // fails for want of a third comma; "1,2,3,4,5" fails because the last piece is "4,5". Fields
    // are written as they are read, so after a failure out may be half filled and must be dropped.
    size_t end = i < 3 ? text.find(',', start) : text.size();
    if (end == std::string::npos) return false;
    if (!ParseNumber(text.substr(start, end - start), *fields[i]) || *fields[i] < 0 || *fields[i] > 8192)
      return false;
    start = end + 1;
  }
  return true;
}

}  // namespace

// The arguments must not include the program's name, which would be refused as an unknown option.
// When an option is given twice, the later value replaces the earlier one.
OptionsParse ParseOptions(const std::vector<std::string>& args) {
  Options o;
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& a = args[i];
    // Moves i on to the value, so the loop does not read it as an option of its own. The reference
    // a stays on the option's name, which the messages need.
    auto value = [&](std::string& out) {
      if (i + 1 >= args.size()) return false;
      out = args[++i];
      return true;
    };
    std::string v;
    if (a == "--headless") {
      o.headless = true;
    } else if (a == "--developer") {
      o.developer = true;
    } else if (a == "--help" || a == "-h") {
      o.help = true;
    } else if (a == "--data-dir" || a == "--content" || a == "--script" || a == "--sim" ||
               a == "--log" || a == "--screenshot-dir" || a == "--dump-dir" || a == "--record") {
      // An empty path is refused because an empty field means the option was not given; Host, for
      // example, tests o.script that way.
      if (!value(v) || v.empty()) return {std::nullopt, a + " needs a path"};
      // The last branch is --dump-dir by elimination. A new path option must be added both to the
      // condition above and to this chain, or its value would land in dumpDir.
      std::filesystem::path& target = a == "--data-dir"         ? o.dataDir
                                      : a == "--content"        ? o.contentDir
                                      : a == "--script"         ? o.script
                                      : a == "--sim"            ? o.sim
                                      : a == "--log"            ? o.log
                                      : a == "--record"         ? o.record
                                      : a == "--screenshot-dir" ? o.screenshotDir
                                                                : o.dumpDir;
      target = v;
    } else if (a == "--log-level") {
      LogLevel level;
      if (!value(v) || !Log::ParseLevel(v, level)) return {std::nullopt, "--log-level needs error, warning, info or debug"};
      o.logLevel = level;
    } else if (a == "--seconds") {
      double s = 0;
      // Written as the negation of the valid range so that "nan", which from_chars accepts, is
      // refused too: each comparison with it is false.
      if (!value(v) || !ParseNumber(v, s) || !(s > 0 && s <= AssetBudget::kRunSeconds))
        return {std::nullopt, "--seconds needs a number of seconds above 0, at most 86400"};
      o.seconds = s;
    } else if (a == "--seed") {
      if (!value(v) || !ParseNumber(v, o.seed)) return {std::nullopt, "--seed needs a whole number"};
    } else if (a == "--size") {
      // For "1080x1920" x is 4, giving "1080" and "1920". A missing value shares the npos case
      // with a missing 'x', and npos is tested first so that the substr calls are not reached with
      // it.
      size_t x = value(v) ? v.find('x') : std::string::npos;
      if (x == std::string::npos || !ParseNumber(v.substr(0, x), o.width) ||
          !ParseNumber(v.substr(x + 1), o.height) || o.width < 16 || o.height < 16 ||
          o.width > 8192 || o.height > 8192)
        return {std::nullopt, "--size needs WIDTHxHEIGHT in pixels, from 16 to 8192"};
    } else if (a == "--safe-area") {
      if (!value(v) || !ParseInsets(v, o.safeArea))
        return {std::nullopt, "--safe-area needs TOP,BOTTOM,LEFT,RIGHT in pixels, from 0 to 8192"};
    } else {
      return {std::nullopt, "unknown option '" + a + "'"};
    }
  }
  // Checked after the loop because --size may come after --safe-area. On a screen 1920 high,
  // insets of 1000 and 920 are refused, while 1000 and 919 leave one row. A windowed run uses
  // neither option, so it is not held to this.
  if (o.headless && (o.safeArea.top + o.safeArea.bottom >= o.height || o.safeArea.left + o.safeArea.right >= o.width))
    return {std::nullopt, "--safe-area leaves nothing of the " + std::to_string(o.width) + "x" +
                              std::to_string(o.height) + " screen"};
  return {o, ""};
}

std::filesystem::path DefaultDataDir() {
  // A variable that is set but empty counts as unset, here and for HOME.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "riddlet";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "riddlet";
  return std::filesystem::current_path() / "riddlet-data";
}

std::optional<std::filesystem::path> FindContent(const std::filesystem::path& binary) {
  std::error_code ec;
  // Symbolic links are resolved first, so a linked binary is searched for from the folder it
  // really lies in.
  std::filesystem::path dir = std::filesystem::weakly_canonical(binary, ec).parent_path();
  // Looks in the binary's folder and then up to three parents: for /work/build/bin/riddlet these
  // are /work/build/bin, /work/build, /work and /. Asking for content/Scenes passes over an
  // unrelated folder that is merely called content.
  for (int up = 0; up < 4 && !dir.empty(); ++up, dir = dir.parent_path()) {
    if (std::filesystem::is_directory(dir / "content" / "Scenes", ec)) return dir / "content";
    // The root is its own parent, so without this the remaining rounds would look there again.
    if (dir == dir.parent_path()) break;
  }
  // RIDDLET_SOURCE_DIR is fixed when the program is built, so this finds something only where that
  // source tree still exists.
  std::filesystem::path source = std::filesystem::path(RIDDLET_SOURCE_DIR) / "content";
  if (std::filesystem::is_directory(source / "Scenes", ec)) return source;
  return std::nullopt;
}

// "Main" is returned without a look at the disk; Host has already checked that its file exists by
// the time it asks.
std::string FirstScene(const std::filesystem::path& content) {
  std::error_code ec;
  return std::filesystem::is_regular_file(content / "Scenes" / "Preload.json", ec) ? "Preload" : "Main";
}
