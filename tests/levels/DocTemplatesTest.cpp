// The minimal templates of docs/levels.md (its "json minimal" blocks): each one loads and begins in
// a headless world without an error or warning line, and every kind of level has one.

#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "platform/log/Log.hpp"
#include "tests/levels/ShippedLevelWorld.hpp"

namespace {

// Collects the text between a "json minimal" fence and its closing fence. The opening line must
// match exactly, so other JSON blocks are left out.
std::vector<std::string> MinimalTemplates() {
  std::ifstream in(RIDDLET_SOURCE_DIR "/docs/levels.md");
  std::vector<std::string> blocks;
  std::string line;
  // Points at the block being filled, or is null outside one. It stays valid because the vector
  // grows only while it is null.
  std::string* open = nullptr;
  while (std::getline(in, line)) {
    if (!open && line == "```json minimal") {
      open = &blocks.emplace_back();
    } else if (open && line == "```") {
      open = nullptr;
    } else if (open) {
      *open += line + "\n";
    }
  }
  return blocks;
}

class DocTemplatesTest : public ShippedLevelWorld {};

TEST_F(DocTemplatesTest, EachMinimalTemplateBeginsWithoutAnErrorLineAndEveryKindHasOne) {
  std::vector<std::string> blocks = MinimalTemplates();
  std::set<std::string> kinds;
  for (size_t i = 0; i < blocks.size(); ++i) {
    SCOPED_TRACE("docs/levels.md minimal template " + std::to_string(i + 1));
    // Each template gets a fresh world, so nothing left by the one before can log or act here.
    Restart();
    AddDriver();
    LogCapture log;
    AssetLoad<Template> loaded = Template::FromText(engine->content(), blocks[i], "docs/levels.md");
    ASSERT_TRUE(loaded.asset) << loaded.error;
    GameObject* root = Instantiate(loaded.asset);
    auto* level = root ? root->GetComponent<LevelBase>() : nullptr;
    ASSERT_NE(level, nullptr) << "no level component";
    kinds.insert(level->TypeName());
    level->InitLocalized();
    level->BeginLevel();
    // Also runs the level's frames, so a line logged only after the beginning is caught too.
    engine->StepSeconds(1);
    EXPECT_EQ(log.Count("", LogLevel::Error) + log.Count("", LogLevel::Warning), 0) << log.Joined();
  }
  // Exact equality fails on a missing kind and on an unexpected one. It also fails if no block was
  // found, when the loop above checks nothing.
  EXPECT_EQ(kinds, (std::set<std::string>{"LevelDraw", "LevelErase", "LevelFind", "LevelMoving", "LevelMultiDraw",
                                          "LevelPickItem", "LevelSelection", "LevelSwipe"}));
}

}  // namespace
