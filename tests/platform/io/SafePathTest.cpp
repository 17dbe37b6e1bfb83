#include "platform/io/SafePath.hpp"

#include <gtest/gtest.h>

#include <fstream>

#include "tests/support/TempDir.hpp"

namespace fs = std::filesystem;

TEST(SafePath, AcceptsNamesInsideTheRoot) {
  TempDir root;
  fs::create_directories(root.path() / "Levels");
  auto r = ResolveInside(root.path(), "Levels/Level 12.json");
  ASSERT_TRUE(r.path) << r.error;
  EXPECT_EQ(r.path->filename(), "Level 12.json");
  EXPECT_EQ(r.path->parent_path().filename(), "Levels");
}

TEST(SafePath, RefusesEscapes) {
  TempDir root;
  TempDir outside;
  fs::create_directory_symlink(outside.path(), root.path() / "link");
  for (const char* bad : {"", "../x", "a/../../x", "/etc/passwd", "link/secret.json"}) {
    auto r = ResolveInside(root.path(), bad);
    EXPECT_FALSE(r.path) << bad;
    EXPECT_FALSE(r.error.empty()) << bad;
  }
}
