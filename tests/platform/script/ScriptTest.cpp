/*
 * Feeds script text to ParseScript and checks either the parsed lines or the exact error message.
 * A line's time is absolute after 'at' and counted from the line before after '+', and the parsed
 * script stores it as absolute seconds. The second argument is the name that error messages begin
 * with.
 */
#include "platform/script/Script.hpp"

#include <gtest/gtest.h>

TEST(Script, ReadsTimesAndCommands) {
  auto parsed = ParseScript(R"(# a comment
at 0.5 key Escape
at 1 tap 100 200
+0.5 drag 10 20 30 40 0.25   # trailing comment
+1 press Next
at 9 dump out/state 1.json
+0 net off
+0 ad watch
+0 back
+0 quit
)", "s.script", "/tmp");
  ASSERT_TRUE(parsed.script) << parsed.error;
  auto& lines = parsed.script->lines;
  // The opening comment line yields no command, which leaves nine.
  ASSERT_EQ(lines.size(), 9u);
  EXPECT_EQ(lines[0].verb, ScriptVerb::Key);
  EXPECT_DOUBLE_EQ(lines[1].time, 1);
  EXPECT_EQ(lines[2].verb, ScriptVerb::Drag);
  // The drag comes 0.5 s after the tap at 1, so at 1.5, and the press one second after that, at
  // 2.5.
  EXPECT_DOUBLE_EQ(lines[2].time, 1.5);
  // A drag's duration follows its four coordinates, whereas a path gives its seconds first.
  EXPECT_FLOAT_EQ(lines[2].numbers[4], 0.25f);
  EXPECT_EQ(lines[3].text, "Next");
  EXPECT_DOUBLE_EQ(lines[3].time, 2.5);
  // The file name runs to the end of the line, so the space in it is kept.
  EXPECT_EQ(lines[4].text, "out/state 1.json");
  EXPECT_FALSE(lines[5].flag);
  EXPECT_EQ(lines[5].number, 7);
  EXPECT_EQ(lines[7].verb, ScriptVerb::Back);
  EXPECT_EQ(lines[8].verb, ScriptVerb::Quit);
}

TEST(Script, APathTakesItsSecondsThenAnyNumberOfPoints) {
  auto parsed = ParseScript("at 1 path 0.5 1 2 3 4 5 6\n+1 wpath 2 -1 0 1 0\n", "s", ".");
  ASSERT_TRUE(parsed.script) << parsed.error;
  auto& lines = parsed.script->lines;
  EXPECT_EQ(lines[0].verb, ScriptVerb::Path);
  EXPECT_EQ(lines[0].numbers, (std::vector<float>{0.5f, 1, 2, 3, 4, 5, 6}));
  EXPECT_EQ(lines[1].verb, ScriptVerb::WorldPath);
  EXPECT_DOUBLE_EQ(lines[1].time, 2);
}

TEST(Script, ErrorsNameTheLine) {
  struct Case {
    const char* text;
    const char* error;
  };
  // The rows also fix some finer rules: an empty line still counts towards the line number, an odd
  // number of path coordinates is refused, and a later 'at' may not fall before the time reached,
  // as 2.5 does after 2 + 1 = 3.
  const Case cases[] = {
      {"at 1 jump", "s:1: unknown command 'jump'"},
      {"\nat x tap 1 2", "s:2: expected a time in seconds after 'at'"},
      {"tap 1 2", "s:1: a line starts with 'at T' or '+T', not 'tap'"},
      {"at 1 tap 1", "s:1: 'tap' expects 2 numbers"},
      {"at 1 press", "s:1: 'press' expects a name"},
      {"at 1 net maybe", "s:1: expected 'on' or 'off'"},
      {"at 1 ad skip", "s:1: expected 'watch', 'close' or 'click'"},
      {"at 1 up 5", "s:1: unexpected '5' after 'up'"},
      {"+-1 quit", "s:1: expected a time in seconds after '+'"},
      {"at 1 path 1 0 0", "s:1: 'path' expects SECONDS and then two or more X Y points"},
      {"at 1 wpath 1 0 0 5 5 6", "s:1: 'wpath' expects SECONDS and then two or more X Y points"},
      {"at 1 path 1 0 0 x 5", "s:1: 'path' expects only numbers"},
      {"at 1 path -1 0 0 5 5", "s:1: a path cannot last a negative time"},
      {"at 2 up\n+1 up\nat 2.5 up", "s:3: 'at 2.5' goes back in time: the line before is at 3"},
      // A mistyped exponent must not make a run that never ends.
      {"at 1e308 quit", "s:1: the line comes at 1e+308 s, past the longest run (86400 s)"},
      {"at 86400 up\n+0.5 up", "s:2: the line comes at 86400.5 s, past the longest run (86400 s)"},
      {"at 1 drag 0 0 5 5 1e30", "s:1: a stroke cannot last longer than the longest run (86400 s)"},
      {"at 1 path 1e39 0 0 5 5", "s:1: a stroke cannot last longer than the longest run (86400 s)"},
  };
  for (auto& c : cases) {
    auto parsed = ParseScript(c.text, "s", ".");
    // One bad line means no script at all, even when the lines before it were good.
    EXPECT_FALSE(parsed.script) << c.text;
    EXPECT_EQ(parsed.error, c.error);
  }
}
