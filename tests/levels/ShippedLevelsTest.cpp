#include <cmath>
#include <string>
#include <vector>

#include "levels/Hands.hpp"
#include "levels/LevelSwipe.hpp"
#include "levels/scenery/Motion.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Screenshot.hpp"
#include "platform/script/StateDump.hpp"
#include "platform/ui/UiLayout.hpp"
#include "tests/levels/ShippedLevelWorld.hpp"

// Every catalogued template, begun and run the way level flow starts it, and played with its
// solution script and its wrong attempt.
class ShippedLevelsTest : public ShippedLevelWorld {};

TEST_F(ShippedLevelsTest, EveryCataloguedLevelBeginsAndRunsWithoutErrorsAndHasItsTexts) {
  std::vector<std::string> names = Catalogue();
  ASSERT_FALSE(names.empty()) << "no level of the catalogue to check";
  AddDriver();
  for (const std::string& name : names) {
    SCOPED_TRACE(name);
    LogCapture log;
    LevelBase* level = Begin(name);
    ASSERT_NE(level, nullptr);
    engine->StepSeconds(1);  // the scenery starts and runs
    EXPECT_EQ(log.Count("", LogLevel::Error) + log.Count("", LogLevel::Warning), 0) << log.Joined();
    std::optional<LocalizeManager::LevelData> row;
    LocalizeManager::Instance()->GetDataLevel(level->gameObject().name(), row);
    ASSERT_TRUE(row) << "no row in the texts sheet";
    EXPECT_FALSE(row->title.empty() || row->hint.empty() || row->textWin.empty());
    Destroy(&level->gameObject());
    engine->Step();
  }
}

TEST_F(ShippedLevelsTest, SolutionsWinAndWrongAttemptsDoNot) {
  int played = 0;
  for (const std::string& name : Catalogue()) {
    for (bool solution : {true, false}) {
      SCOPED_TRACE(name + (solution ? " solution" : " wrong attempt"));
      Restart();
      AddDriver();
      LevelBase* level = Begin(name);
      ASSERT_NE(level, nullptr);
      EXPECT_EQ(Play(name + (solution ? ".script" : ".wrong.script"), level->delayWin), solution);
      played += solution;
    }
  }
  EXPECT_EQ(played, static_cast<int>(Catalogue().size()));
}

// The shared hand picture points along its own x axis; its fingertip lies this far from its centre.
constexpr Vector3 kFingertip{0.5f, 0.25f, 0};

TEST_F(ShippedLevelsTest, ASwipeHandPointsAtARightEntryAndGoesOnceThatEntryIsDone) {
  int hands = 0;
  for (const std::string& name : Catalogue()) {
    Restart();
    AddDriver();
    LevelBase* level = Begin(name);
    ASSERT_NE(level, nullptr) << name;
    auto* hand = level->gameObject().GetComponentInChildren<HandSwipe>();
    if (!hand) continue;
    SCOPED_TRACE(name);
    ++hands;
    auto* swipe = dynamic_cast<LevelSwipe*>(level);
    ASSERT_NE(swipe, nullptr) << "a swipe hand on a level that takes no swipe";
    ASSERT_TRUE(hand->graphic);
    Vector3 tip = hand->graphic->transform().TransformPoint(kFingertip);
    const SwipeEntry* shown = nullptr;
    for (const SwipeEntry& entry : swipe->data)
      if (!shown && entry.item && entry.item->OverlapPoint({tip.x, tip.y})) shown = &entry;
    ASSERT_NE(shown, nullptr) << "the finger points at no entry";
    EXPECT_TRUE(shown->isCorrectable) << "the finger points at a decoy";
    if (hand->_swipeDirection != SwipeDirection::None) {
      EXPECT_EQ(hand->_swipeDirection, shown->swipeDirection);
    }
    if (swipe->isSequence) {
      EXPECT_EQ(shown, &swipe->data.front()) << "not the entry taken first";
    }

    // From the frame its entry is done to the end of the win, the hand is out of sight.
    int framesShownAfter = 0;
    const GameObject& picture = hand->graphic->gameObject();
    EXPECT_TRUE(Play(name + ".script", level->delayWin, [&] {
      if (shown->IsCorrect() && picture.activeInHierarchy()) ++framesShownAfter;
    }));
    EXPECT_TRUE(shown->IsCorrect());
    EXPECT_EQ(framesShownAfter, 0);
  }
  EXPECT_TRUE(hands > 0 || OnlySome());
}

// CameraFit shows this square of the level whole on every screen.
constexpr float kPlayAreaHalf = 5;

TEST_F(ShippedLevelsTest, WhatASolutionMovesAsideEndsWholeInThePlayAreaOrWhollyOutOfIt) {
  auto inside = [](const Bounds& b) {
    return b.min().x >= -kPlayAreaHalf && b.max().x <= kPlayAreaHalf && b.min().y >= -kPlayAreaHalf &&
           b.max().y <= kPlayAreaHalf;
  };
  auto outside = [](const Bounds& b) {
    return b.max().x <= -kPlayAreaHalf || b.min().x >= kPlayAreaHalf || b.max().y <= -kPlayAreaHalf ||
           b.min().y >= kPlayAreaHalf;
  };
  int moved = 0;
  for (const std::string& name : Catalogue()) {
    SCOPED_TRACE(name);
    Restart();
    AddDriver();
    LevelBase* level = Begin(name);
    ASSERT_NE(level, nullptr);
    EXPECT_TRUE(Play(name + ".script", level->delayWin));
    for (MoveFunction* move : level->gameObject().GetComponentsInChildren<MoveFunction>())
      for (SpriteRenderer* sprite : move->gameObject().GetComponentsInChildren<SpriteRenderer>()) {
        Bounds end = sprite->bounds();
        EXPECT_TRUE(inside(end) || outside(end)) << sprite->gameObject().name() << " hangs off the play area";
        ++moved;
      }
  }
  EXPECT_TRUE(moved > 0 || OnlySome());
}

// The game scene's play area (GameManager.Bounds): the camera shows it whole between the HUD's bars
// on every screen shape (Phones/Layout checks that for each phone), so a level drawn inside it is
// laid out on every phone.
constexpr float kPlayLeft = -5, kPlayRight = 5, kPlayBottom = -5.6f, kPlayTop = 4.8f, kSlack = 0.01f;

TEST_F(ShippedLevelsTest, EveryCataloguedLevelDrawsInsideThePlayArea) {
  AddDriver();
  for (const std::string& name : Catalogue()) {
    SCOPED_TRACE(name);
    LevelBase* level = Begin(name);
    ASSERT_NE(level, nullptr);
    engine->StepSeconds(1);  // the scenery has moved into place
    int drawn = 0;
    std::function<void(const GameObject&, const std::string&)> visit = [&](const GameObject& object, const std::string& path) {
      if (!object.activeInHierarchy() || UiLayout::Locate(object)) return;  // a level's own screen layer
      for (const Vector3& p : StateDump::WorldOutline(object)) {
        ++drawn;
        EXPECT_TRUE(p.x >= kPlayLeft - kSlack && p.x <= kPlayRight + kSlack && p.y >= kPlayBottom - kSlack &&
                    p.y <= kPlayTop + kSlack)
            << path << " draws at (" << p.x << ", " << p.y << "), outside the play area";
      }
      for (const Transform* child : object.transform().children())
        visit(child->gameObject(), path + "/" + child->gameObject().name());
    };
    for (const Transform* child : level->transform().children())
      if (child->gameObject().name() != "scene") visit(child->gameObject(), child->gameObject().name());  // the backdrop fills the screen
    EXPECT_GT(drawn, 1);
    Destroy(&level->gameObject());
    engine->Step();
  }
}

// Spun about the vertical axis, the coin's back shows its face mirrored: what it shows must read
// the same as the face turned just as far towards the player.
TEST_F(ShippedLevelsTest, Level25sSpinningCoinNeverShowsAMirroredFace) {
  AddDriver();
  LevelBase* level = Begin("Level 25");
  ASSERT_NE(level, nullptr);
  Transform* found = level->transform().Find("coin");
  ASSERT_NE(found, nullptr);
  Transform& coin = *found;
  Vector2 centre = Screen(coin.position().x, coin.position().y);
  const int half = 110;  // screen pixels: the whole coin
  auto differing = [&](const FrameBuffer& a, const FrameBuffer& b) {
    int n = 0;
    for (int y = static_cast<int>(centre.y) - half; y < static_cast<int>(centre.y) + half; ++y)
      for (int x = static_cast<int>(centre.x) - half; x < static_cast<int>(centre.x) + half; ++x) {
        Color32 p = a.pixels.GetPixel(x, y), q = b.pixels.GetPixel(x, y);
        n += std::max({std::abs(p.r - q.r), std::abs(p.g - q.g), std::abs(p.b - q.b)}) > 48;
      }
    return n;
  };
  int mirrored = 0;
  for (int frame = 0; frame < 230; frame += 2) {  // a whole turn at 100 degrees a second
    engine->StepFrames(2);
    Vector3 angles = coin.localEulerAngles();
    float turned = std::fmod(std::fabs(angles.y), 360.0f);
    if (std::cos(turned * kDeg2Rad) >= 0) continue;
    ++mirrored;
    SCOPED_TRACE(turned);
    FrameBuffer shown = Screenshot::Capture(*engine);
    float facing = std::acos(std::fabs(std::cos(turned * kDeg2Rad))) / kDeg2Rad;
    coin.SetLocalEulerAngles({angles.x, facing, angles.z});
    FrameBuffer front = Screenshot::Capture(*engine);
    coin.SetLocalEulerAngles(angles);
    EXPECT_LE(differing(shown, front), 20);
  }
  EXPECT_GT(mirrored, 40) << "the back came round";
}
