#include <gtest/gtest.h>

#include "tests/platform/content/ContentFixture.hpp"

class UnloadUnusedTest : public ContentTest {};

TEST_F(UnloadUnusedTest, DropsWhatNobodyHoldsAndKeepsWhatIsHeld) {
  Write("Notes.txt", "one");
  Write("Kept.txt", "kept");
  // The template holds its text asset; once the template goes, the text goes with it.
  Write("Holder.json",
        R"({ "name": "Holder", "components": [ { "type": "Everything", "notes": "Notes" } ] })");
  auto kept = Resources::Load<TextAsset>("Kept");
  std::weak_ptr<const Template> holder = Resources::Load<Template>("Holder");
  std::weak_ptr<const TextAsset> notes = Resources::Load<TextAsset>("Notes");
  ASSERT_FALSE(holder.expired());
  ASSERT_FALSE(notes.expired()) << "cached";

  EXPECT_EQ(engine_.content().UnloadUnused(), 2u);
  EXPECT_TRUE(holder.expired());
  EXPECT_TRUE(notes.expired());
  EXPECT_EQ(Resources::Load<TextAsset>("Kept"), kept) << "a held asset stays cached";

  Write("Notes.txt", "two");
  Resources::UnloadUnusedAssets();
  auto reloaded = Resources::Load<TextAsset>("Notes");
  ASSERT_TRUE(reloaded);
  EXPECT_EQ(reloaded->text(), "two") << "read again after the unload";
}

TEST_F(UnloadUnusedTest, AnotherLibraryTakesTheLoadedAssetsWithoutReadingThemAgain) {
  Write("Notes.txt", "one");
  auto notes = Resources::Load<TextAsset>("Notes");
  Write("Notes.txt", "two");
  ContentLibrary other(content_.path());
  other.ShareLoaded(engine_.content());
  EXPECT_EQ(other.Load<TextAsset>("Notes"), notes);
  EXPECT_EQ(ContentLibrary(content_.path()).Load<TextAsset>("Notes")->text(), "two");
}
