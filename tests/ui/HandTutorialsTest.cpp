/*
 * Steps a headless engine by exact frames and seconds and checks which picture the hand shows and
 * how opaque it is. The fixture writes four sprites; each test calls Hand with its own settings,
 * which writes, loads and instantiates a template, and then counts time from there.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <memory>

#include "platform/content/Instantiate.hpp"
#include "platform/content/Resources.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/services/PlatformServices.hpp"
#include "tests/support/TempDir.hpp"
#include "ui/HandTutorials.hpp"

// The hint-button hand with four pictures on one image.
class HandTutorialsTest : public ::testing::Test {
 protected:
  HandTutorialsTest() {
    for (int i = 1; i <= 4; ++i) Write("Sprites/p" + std::to_string(i) + ".json", R"({ "shape": "rect", "size": [4, 4] })");
    EngineSettings settings;
    settings.contentRoot = content.path();
    engine = MakePlatformEngine(settings);
  }

  void Write(const std::string& path, const std::string& text) const {
    std::filesystem::create_directories((content.path() / path).parent_path());
    std::ofstream(content.path() / path) << text;
  }

  // `fields` is raw JSON placed after the sprites entry, so it needs no comma at either end.
  HandTutorials* Hand(const std::string& fields) {
    Write("Hand.json", R"({ "name": "Hand", "layer": 5, "components": [ { "type": "RectTransform" },
      { "type": "Image" }, { "type": "HandTutorials",
        "sprites": ["Sprites/p1", "Sprites/p2", "Sprites/p3", "Sprites/p4"], )" + fields + " } ] }");
    // Hand.json has just been rewritten, so unused content is dropped before the template is
    // loaded.
    engine->content().UnloadUnused();
    GameObject* made = Instantiate(Resources::Load<Template>("Hand"));
    return made ? made->GetComponent<HandTutorials>() : nullptr;
  }
  std::string Showing(const HandTutorials& hand) const {
    // An image without a sprite gives "", which is how the tests see that no picture has appeared
    // yet.
    return hand.image->sprite ? hand.image->sprite->texture->name : "";
  }

  TempDir content;
  std::unique_ptr<Engine> engine;
};

TEST_F(HandTutorialsTest, EachPictureStaysSixFramesAndTheFirstShowsOnTheSixth) {
  HandTutorials* hand = Hand(R"("loop": false)");
  ASSERT_NE(hand, nullptr);
  // Pictures change on frames 6, 12, 18 and 24. Here 5 + 1 frames reach p1, 6 more reach p2, and
  // the last 60 run far past p4.
  engine->StepFrames(5);
  EXPECT_EQ(Showing(*hand), "");
  engine->Step();
  EXPECT_EQ(Showing(*hand), "p1");
  engine->StepFrames(6);
  EXPECT_EQ(Showing(*hand), "p2");
  engine->StepFrames(60);
  EXPECT_EQ(Showing(*hand), "p4") << "without a loop it stays on its last picture";
  EXPECT_FLOAT_EQ(hand->image->color.a, 1);
  EXPECT_FALSE(hand->IsDestroyed());
}

TEST_F(HandTutorialsTest, ALoopHoldsFadesOutAndStartsAgainAfterItsDelay) {
  HandTutorials* hand = Hand(R"("loop": true, "delay": 2)");
  engine->StepFrames(24);  // the last picture
  EXPECT_EQ(Showing(*hand), "p4");
  // Times count from the last picture: 0.4 s is inside the half-second hold, and 1.1 s is past the
  // hold and the fade out.
  engine->StepSeconds(0.4);
  EXPECT_FLOAT_EQ(hand->image->color.a, 1) << "held for half a second";
  engine->StepSeconds(0.7);
  EXPECT_FLOAT_EQ(hand->image->color.a, 0);
  EXPECT_EQ(hand->index, 4) << "nothing plays during the pause";
  // 1.1 + 1.42 = 2.52 s, just after the fade in that runs from 2.0 to 2.5 s.
  engine->StepSeconds(1.42);  // 2 s after the last picture the fade in starts, 0.5 s long
  EXPECT_EQ(hand->index, 0);
  EXPECT_FLOAT_EQ(hand->image->color.a, 1);
  engine->StepFrames(6);
  EXPECT_EQ(Showing(*hand), "p1");
}

TEST_F(HandTutorialsTest, DestroyOnEndRemovesTheHandAfterItsLastPicture) {
  Ref<HandTutorials> hand(Hand(R"("loop": false, "destroyOnEnd": true)"));
  // Four pictures of six frames take 24 frames; one more lets the removal happen, and the Ref then
  // reads false.
  engine->StepFrames(25);
  EXPECT_FALSE(hand);
}
