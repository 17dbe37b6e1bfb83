/*
 * Exercises three small HUD pieces on bare objects: a counter that rolls its text towards the
 * stored brain count, a button that swaps two pictures, and a tool that shows the icon for a
 * level's kind. The counter is driven through static BrainLabel calls; DataManager holds the new
 * count at once, while the label's text and the flying icons need engine steps to catch up. The
 * button and tool tests fill the fields by hand and check sprites and activation straight after
 * the call.
 */
#include <gtest/gtest.h>

#include "core/DataManager.hpp"
#include "platform/log/Log.hpp"
#include "platform/services/PlatformServices.hpp"
#include "tests/support/EngineFixture.hpp"
#include "ui/BrainLabel.hpp"
#include "ui/HintButton.hpp"
#include "ui/Tool.hpp"

namespace {

class BrainLabelTest : public EngineTest {
 protected:
  BrainLabel* counter = nullptr;
  GameObject* icon = nullptr;
  void SetUp() override {
    auto* hud = GameObject::Create("Hud");
    auto* label = GameObject::Create("Brain", &hud->transform());
    counter = label->AddComponent<BrainLabel>();
    counter->brain = label->AddComponent<Text>();
    counter->brain->text = "0";
    icon = GameObject::Create("Icon", &label->transform());
    icon->transform().SetPosition({500, 1800, 0});
    counter->flyIcon = icon;
    engine->Step();  // the counter starts
  }
  // Matches the exact name a copy gets, so the original "Icon" is not counted and the result is 0
  // before a flight.
  int Clones() {
    int n = 0;
    for (auto* o : engine->world().Objects())
      if (o->name() == "Icon(Clone)") ++n;
    return n;
  }
};

}  // namespace

TEST_F(BrainLabelTest, TheCounterRollsToTheStoredCount) {
  BrainLabel::Add(50);
  EXPECT_EQ(DataManager::Brain(), 50);
  // A quarter of a second lands inside the roll, so the text must lie strictly between 0 and 50.
  // By 0.55 s the roll has ended on the exact number.
  engine->StepSeconds(0.25);
  int middle = std::stoi(counter->brain->text);
  EXPECT_GT(middle, 0);
  EXPECT_LT(middle, 50);
  engine->StepSeconds(0.3);
  EXPECT_EQ(counter->brain->text, "50");
}

TEST_F(BrainLabelTest, TryRemoveTakesExactlyWhatThereIs) {
  BrainLabel::Add(30);
  // Asking for 31 when 30 are stored is refused as a whole and takes nothing. Asking for exactly
  // 30 succeeds, so the comparison must allow equality.
  EXPECT_FALSE(BrainLabel::TryRemove(31));
  EXPECT_EQ(DataManager::Brain(), 30);
  EXPECT_TRUE(BrainLabel::TryRemove(30));
  EXPECT_EQ(DataManager::Brain(), 0);
}

TEST_F(BrainLabelTest, FlyingIconsAreClampedAndGoneAfterTheirFlight) {
  BrainLabel::AddFly(0, {100, 100});
  EXPECT_EQ(DataManager::Brain(), 0);
  EXPECT_EQ(Clones(), 1);
  // The first call added nothing yet flew one icon; this one adds the full 100 but flies 30,
  // giving 1 + 30 = 31. The clamp limits the icons and not the amount stored.
  BrainLabel::AddFly(100, {100, 100});
  EXPECT_EQ(DataManager::Brain(), 100);
  EXPECT_EQ(Clones(), 31);
  engine->StepSeconds(1.5);
  EXPECT_EQ(Clones(), 0);
  engine->StepSeconds(0.6);
  EXPECT_EQ(counter->brain->text, "100") << "the first icon's landing refreshes the counter";
}

TEST_F(BrainLabelTest, KeyCAddsADevelopersBrainGrant) {
  engine->input().QueueKey(KeyCode::C, true);
  engine->Step();
  EXPECT_EQ(DataManager::Brain(), 999);
}

// A plain TEST with its own engine, because the fixture would create a counter. The static calls
// must cope with having no label to update: 5 + 5 is stored as 10, and all 10 can be taken back.
TEST(BrainLabelAlone, WithoutACounterTheCountStillChanges) {
  PlatformEngine engine;
  BrainLabel::Add(5);
  BrainLabel::AddFly(5, {0, 0});
  EXPECT_EQ(DataManager::Brain(), 10);
  EXPECT_TRUE(BrainLabel::TryRemove(10));
}

namespace {
class HintButtonTest : public EngineTest {};
}  // namespace

TEST_F(HintButtonTest, TheBadgeAndThePicturesFollowTheLevel) {
  auto* button = GameObject::Create("Hint")->AddComponent<HintButton>();
  button->ads = GameObject::Create("ads")->AddComponent<Image>();
  button->hint = GameObject::Create("hint")->AddComponent<Image>();
  button->spriteAds = std::make_shared<Sprite>();
  button->spriteHint = std::make_shared<Sprite>();
  // The pair true, false hides the ads object and leaves both images with their own sprites. The
  // pair false, true further down shows it and crosses the two sprites over.
  button->ChangeState(true);
  button->SwitchIcon(false);
  EXPECT_FALSE(button->ads->gameObject().activeSelf());
  EXPECT_EQ(button->ads->sprite, button->spriteAds);
  EXPECT_EQ(button->hint->sprite, button->spriteHint);
  button->ChangeState(false);
  button->SwitchIcon(true);
  EXPECT_TRUE(button->ads->gameObject().activeSelf());
  EXPECT_EQ(button->ads->sprite, button->spriteHint);
  EXPECT_EQ(button->hint->sprite, button->spriteAds);
}

TEST_F(HintButtonTest, TheToolShowsTheIconOfTheLevelsKindOnly) {
  auto* tool = GameObject::Create("Tool")->AddComponent<Tool>();
  auto* choose = GameObject::Create("choose");
  auto* draw = GameObject::Create("draw");
  tool->data = {{LevelType::ChooseCorrect, Ref<GameObject>(choose)}, {LevelType::Draw, Ref<GameObject>(draw)}};
  EXPECT_EQ(tool->Init({LevelType::ChooseCorrect}), tool);
  EXPECT_TRUE(choose->activeSelf());
  EXPECT_FALSE(draw->activeSelf());
  // Erase has no entry in data, so the icon left on by the previous Init must be switched off and
  // nothing takes its place.
  tool->Init({LevelType::Erase});
  EXPECT_FALSE(choose->activeSelf());
  EXPECT_FALSE(draw->activeSelf());
}

TEST_F(HintButtonTest, ASwipeLevelShowsTheSwipeTagWhateverItsKind) {
  auto* tool = GameObject::Create("Tool")->AddComponent<Tool>();
  auto* drag = GameObject::Create("drag");
  auto* swipe = GameObject::Create("swipe");
  tool->data = {{LevelType::DragAndDrop, Ref<GameObject>(drag)}};
  tool->swipe = swipe;
  struct Case {
    std::vector<std::any> parameters;
    bool dragShown, swipeShown;
  };
  for (const Case& c : {Case{{LevelType::DragAndDrop, true}, false, true},
                        Case{{LevelType::Click, true}, false, true},
                        Case{{LevelType::DragAndDrop, false}, true, false},
                        Case{{LevelType::DragAndDrop}, true, false}}) {
    // A true second parameter beats the kind, even for Click, which has no entry here. With false
    // or no second parameter the kind's own icon is used and the swipe tag goes off again.
    tool->Init(c.parameters);
    EXPECT_EQ(drag->activeSelf(), c.dragShown) << c.parameters.size();
    EXPECT_EQ(swipe->activeSelf(), c.swipeShown) << c.parameters.size();
  }
  LogCapture log;
  // std::any keeps the exact type, so the int 1 is not read as true. It is logged once and the
  // tool carries on as if the flag were absent.
  tool->Init({LevelType::DragAndDrop, 1});
  EXPECT_EQ(log.Count("Tool: the second parameter must be a bool"), 1) << log.Joined();
  EXPECT_TRUE(drag->activeSelf());
  EXPECT_FALSE(swipe->activeSelf());
}
