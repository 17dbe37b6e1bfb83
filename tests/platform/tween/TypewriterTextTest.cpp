#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/tween/TypewriterText.hpp"

TEST(TypewriterTextTest, PrefixesKeepTagsWholeAndClosed) {
  struct Case {
    std::string text;
    std::vector<std::string> prefixes;  // for 0, 1, 2, ... visible characters
  } cases[] = {
      {"ab", {"", "a", "ab"}},
      {"<size=60>Hi</size>!",
       {"", "<size=60>H</size>", "<size=60>Hi</size>", "<size=60>Hi</size>!"}},
      {"<b><i>xy</i></b>", {"", "<b><i>x</i></b>", "<b><i>xy</i></b>"}},
      {"a<color=#fff>b</color>c", {"", "a", "a<color=#fff>b</color>", "a<color=#fff>b</color>c"}},
      // Not tags: typed like any other character.
      {"1 < 2", {"", "1", "1 ", "1 <", "1 < ", "1 < 2"}},
      {"<3", {"", "<", "<3"}},
      // Never closed: comes whole and is not closed for it.
      {"a<b>c", {"", "a", "a<b>c"}},
      // UTF-8: a character is a code point, never cut in half.
      {"日é", {"", "日", "日é"}},
      {"<SIZE=40>ü</size>", {"", "<SIZE=40>ü</size>"}},
  };
  for (const auto& c : cases) {
    TypewriterText typing(c.text);
    ASSERT_EQ(typing.size() + 1, static_cast<int>(c.prefixes.size())) << c.text;
    for (int n = 0; n <= typing.size(); ++n)
      EXPECT_EQ(typing.Prefix(n), c.prefixes[static_cast<size_t>(n)]) << c.text << " at " << n;
    EXPECT_EQ(typing.Prefix(typing.size() + 5), c.text);
  }
}

TEST(TypewriterTextTest, TrailingTagsAndTextOfOnlyTagsEndExact) {
  TypewriterText trailing("ok<b></b>");
  EXPECT_EQ(trailing.Prefix(1), "o");
  EXPECT_EQ(trailing.Prefix(2), "ok<b></b>");
  TypewriterText tagsOnly("<b></b>");
  EXPECT_EQ(tagsOnly.size(), 0);
  EXPECT_EQ(tagsOnly.Prefix(0), "<b></b>");
}
