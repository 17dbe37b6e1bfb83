/*
 * Covers the popup manager, the transition cover, the opening order and the painting of popup
 * pictures ahead of use. The manager works from popupProperties, which Init turns into a
 * dictionary by class, so the tests complete the list before calling Init. A popup in the scene is
 * switched on and off in place, while a template is copied on show and its copy destroyed on hide.
 * The transition tests bypass the manager and drive a TransitionPopup directly, with the engine
 * clock deciding when its two actions run.
 */
#include "ui/UIManager.hpp"

#include <gtest/gtest.h>

#include "platform/content/Reflect.hpp"
#include "platform/log/Log.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/runtime/World.hpp"
#include "platform/services/PlatformServices.hpp"
#include "platform/ui/Image.hpp"
#include "tests/support/EngineFixture.hpp"
#include "ui/TransitionPopup.hpp"

class ScenePopup : public UIPopup {
 public:
  std::vector<std::any> received;
  // Keeps what the manager passed on, so a test can check that ShowPopup hands its parameters to
  // Init unchanged.
  UIPopup* Init(const std::vector<std::any>& parameters) override {
    received = parameters;
    return this;
  }
};

class CopiedPopup : public UIPopup {
 public:
  // Names UIPopup as the base, so the reflected class is known as a popup. This is the class the
  // manager clones in these tests.
  static void Reflect(TypeBuilder<CopiedPopup>& t) { t.Base<UIPopup>(); }
};
REGISTER_COMPONENT(CopiedPopup)

namespace {

class UIManagerTest : public EngineTest {
 protected:
  UIManager* ui = UIManager::Instance();
  ScenePopup* scene = nullptr;
  CopiedPopup* copyTemplate = nullptr;

  void SetUp() override {
    auto* canvas = GameObject::Create("Canvas");
    scene = GameObject::Create("Hud", &canvas->transform())->AddComponent<ScenePopup>();
    scene->gameObject().SetActive(false);
    auto* holder = GameObject::Create("Rate", &canvas->transform());
    holder->SetActive(false);
    copyTemplate = holder->AddComponent<CopiedPopup>();
    // Makes this one a template: showing it must create a copy and leave the inactive original
    // alone. The scene popup above is shown as it is.
    copyTemplate->isInScene = false;
    ui->popupProperties = {{Ref<UIPopup>(scene)}, {Ref<UIPopup>(copyTemplate)}};
  }
};

}  // namespace

TEST_F(UIManagerTest, RegistersByClassAndWarnsOnceForADuplicate) {
  LogCapture log;
  // Three entries but two classes: the repeated ScenePopup is warned about and not added, so the
  // dictionary holds 2 and the callback still runs.
  ui->popupProperties.push_back({Ref<UIPopup>(scene)});
  bool called = false;
  ui->Init([&] { called = true; });
  EXPECT_TRUE(called);
  EXPECT_EQ(log.Count("ScenePopup"), 1) << log.Joined();
  EXPECT_EQ(log.Count("WARNING: Popup has duplicate"), 1);
  EXPECT_EQ(ui->dictionaryPopup.size(), 2u);
}

TEST_F(UIManagerTest, APopupInTheSceneIsShownAndHiddenByActivation) {
  ui->Init();
  // The arguments are wrapped as std::string because std::any keeps the exact type. A bare literal
  // would be stored as a const char* and the any_cast below would throw.
  auto* shown = ui->ShowPopup<ScenePopup>({std::string("LEVEL 1"), std::string("Tap the biggest")});
  ASSERT_EQ(shown, scene);
  EXPECT_TRUE(scene->gameObject().activeSelf());
  ASSERT_EQ(scene->received.size(), 2u);
  EXPECT_EQ(std::any_cast<std::string>(scene->received[0]), "LEVEL 1");
  ui->HidePopup<ScenePopup>();
  EXPECT_FALSE(scene->gameObject().activeSelf());
  EXPECT_EQ(ui->GetPopup<ScenePopup>(), scene);
}

TEST_F(UIManagerTest, ATemplatePopupIsCopiedAndTheCopyDestroyedOnHide) {
  ui->Init();
  auto* first = ui->ShowPopup<CopiedPopup>();
  ASSERT_NE(first, nullptr);
  EXPECT_NE(first, copyTemplate);
  EXPECT_EQ(first->gameObject().name(), "Rate(Clone)");
  EXPECT_TRUE(first->gameObject().activeInHierarchy());
  EXPECT_EQ(ui->GetPopup<CopiedPopup>(), first) << "the live copy is reused";
  // Taken before the hide, since the raw pointer is useless afterwards. The Ref must read false at
  // once: without an animation the copy goes within HidePopup itself, with no step needed.
  Ref<CopiedPopup> old(first);
  ui->HidePopup<CopiedPopup>();
  EXPECT_FALSE(old);
  EXPECT_TRUE(ui->popupContainer.empty());
  engine->Step();
  auto* second = ui->ShowPopup<CopiedPopup>();
  ASSERT_NE(second, nullptr);
  // Asks whether the copy is alive and does not compare it with the first pointer, because a new
  // object may be given the old one's address.
  EXPECT_TRUE(Ref<CopiedPopup>(second)) << "a fresh copy";
  EXPECT_FALSE(copyTemplate->gameObject().activeSelf()) << "the template stays put";
}

TEST_F(UIManagerTest, UnregisteredClassesAreReported) {
  LogCapture log;
  ui->Init();
  EXPECT_EQ(ui->ShowPopup<TransitionPopup>(), nullptr);
  EXPECT_TRUE(log.Has("Cant Find Popup"));
  // Hiding a class that was never registered must simply do nothing; reaching the end of the test
  // is the check.
  ui->HidePopup<TransitionPopup>();
}

TEST_F(UIManagerTest, ItIsTheGamesScreensWhileItLives) {
  EXPECT_EQ(GameScreens::Current(), ui);
  Destroy(&ui->gameObject());
  engine->Step();
  // Started after the manager is gone, so the message caught below comes from asking for the
  // current screens and not from the destruction.
  LogCapture log;
  EXPECT_EQ(GameScreens::Current(), nullptr);
  EXPECT_TRUE(log.Has("No popup manager in the scene"));
}

TEST_F(UIManagerTest, WithoutACoverTheTransitionsActionsStillRun) {
  ui->Init();
  std::vector<std::string> ran;
  // No TransitionPopup is registered, so there is nothing to wait for. Both actions run inside the
  // call, in order, and a caller that loads a level at the centre is not left hanging.
  ui->StartTransition(0.25f, [&] { ran.push_back("centre"); }, [&] { ran.push_back("end"); });
  EXPECT_EQ(ran, (std::vector<std::string>{"centre", "end"}));
}

namespace {

class TransitionTest : public EngineTest {
 protected:
  TransitionPopup* popup = nullptr;
  void SetUp() override {
    auto* object = GameObject::Create("Transition");
    popup = object->AddComponent<TransitionPopup>();
    popup->image = object->AddComponent<Image>();
    object->SetActive(false);
  }
};

}  // namespace

TEST_F(TransitionTest, CoversAtTheCentreAndLiftsAtTwiceTheDuration) {
  // -1 marks an action that has not run. The times are compared with 0.25 and 0.5 directly, which
  // works because no frame has been stepped before the transition starts.
  double centre = -1, complete = -1;
  bool hiddenAtComplete = false;
  popup->Show();
  popup->StartTransition(
      0.25f, [&] { centre = engine->time().time(); },
      [&] {
        complete = engine->time().time();
        // Has to be read inside the action: after the wait the popup is inactive either way, and
        // the order of hiding and completing could no longer be seen.
        hiddenAtComplete = !popup->gameObject().activeSelf();
      });
  EXPECT_TRUE(popup->gameObject().activeSelf());
  EXPECT_FLOAT_EQ(popup->image->color.a, 0);
  engine->StepSeconds(0.6);
  // An action can come up to a frame late, so the centre is allowed one frame of 1/60 s. The end
  // follows two fades in a row and is allowed two.
  EXPECT_NEAR(centre, 0.25, 1.0 / 60 + 1e-6);
  EXPECT_NEAR(complete, 0.5, 2.0 / 60 + 1e-6);
  EXPECT_TRUE(hiddenAtComplete);
  EXPECT_FALSE(popup->gameObject().activeSelf());
}

TEST_F(TransitionTest, AFailureAtTheCentreStillLiftsTheCover) {
  LogCapture log;
  bool completed = false;
  // The exception must be caught and logged by the transition. If it escaped, the second half
  // would not run and the cover would stay over the game.
  popup->StartTransition(0.25f, [] { throw std::runtime_error("no level"); }, [&] { completed = true; });
  engine->StepSeconds(0.6);
  EXPECT_TRUE(log.Has("TransitionPopup: the action at the centre failed: no level")) << log.Joined();
  EXPECT_TRUE(completed);
  EXPECT_FALSE(popup->gameObject().activeSelf());
}

TEST_F(TransitionTest, WithoutACoverImageTheActionsStillRun) {
  LogCapture log;
  popup->image = nullptr;
  std::vector<std::string> ran;
  popup->StartTransition(0.25f, [&] { ran.push_back("centre"); }, [&] { ran.push_back("end"); });
  // 0.1 s is well before the 0.25 s centre, so seeing both actions by now shows that the fades
  // were skipped and not merely left undrawn.
  engine->StepSeconds(0.1);
  EXPECT_EQ(ran, (std::vector<std::string>{"centre", "end"}));
  EXPECT_FALSE(popup->gameObject().activeSelf());
  EXPECT_TRUE(log.Has("TransitionPopup: no cover image is set")) << log.Joined();
}

TEST_F(TransitionTest, SetDurationThenShowFadesOverIt) {
  bool shown = false;
  // With a duration of 1 the fade is unfinished at 0.9 s and complete at 1.1 s, when the callback
  // has run and the cover is opaque.
  popup->SetDuration(1)->Show([&] { shown = true; });
  engine->StepSeconds(0.9);
  EXPECT_FALSE(shown);
  EXPECT_GT(popup->image->color.a, 0.5f);
  engine->StepSeconds(0.2);
  EXPECT_TRUE(shown);
  EXPECT_FLOAT_EQ(popup->image->color.a, 1);
}

// Two engines in one process (a tool running a game inside a test) keep their own count.
TEST(UIPopupTest, TheShownOrderCountsPerEngine) {
  // Objects are created in the current engine. The inner engine takes over while it lives, and the
  // outer one is current again when its block ends, so its second popup gets 2.
  auto show = [] {
    auto* popup = GameObject::Create("Popup")->AddComponent<ScenePopup>();
    popup->Show();
    return popup->shownOrder();
  };
  PlatformEngine outer;
  EXPECT_EQ(show(), 1);
  {
    PlatformEngine inner;
    EXPECT_EQ(show(), 1) << "the outer engine's popup does not count here";
  }
  EXPECT_EQ(show(), 2);
}

namespace {

// A sprite whose picture is painted on first use, counting its paints.
std::shared_ptr<Sprite> DrawnLater(int& paints) {
  // The painter holds a reference to paints, so the caller's counter must outlive any use of the
  // texture.
  auto sprite = std::make_shared<Sprite>();
  sprite->texture = std::make_shared<Texture>(4, 4);
  sprite->texture->PaintLater([&paints](Texture& t) {
    ++paints;
    t.SetPixel(0, 0, {255, 0, 0, 255});
  });
  sprite->rect = {0, 0, 4, 4};
  return sprite;
}

}  // namespace

TEST_F(UIManagerTest, PopupPicturesArePaintedOneAFrameBeforeTheirFirstShow) {
  int panel = 0, shared = 0, dropped = 0, other = 0;
  auto sharedSprite = DrawnLater(shared);
  auto addImage = [](GameObject& parent, std::shared_ptr<const Sprite> sprite) {
    auto* image = GameObject::Create("Image", &parent.transform())->AddComponent<Image>();
    image->sprite = std::move(sprite);
    return image;
  };
  addImage(scene->gameObject(), DrawnLater(panel));
  addImage(scene->gameObject(), sharedSprite);
  // The image is the only owner of this sprite, so resetting it later really frees the picture.
  // The shared sprite, in contrast, is also held by the test for the pixel check at the end.
  Image* goes = addImage(scene->gameObject(), DrawnLater(dropped));
  auto* hidden = GameObject::Create("Hidden", &copyTemplate->transform());
  // Inactive inside an inactive template, so a search limited to active objects would miss these
  // two images.
  hidden->SetActive(false);
  addImage(*hidden, sharedSprite);
  addImage(*hidden, DrawnLater(other));
  ui->Init();
  goes->sprite.reset();  // its picture is freed before its turn: nothing is kept for it
  EXPECT_EQ(panel, 0) << "not in the frame that lists them";
  // Three pictures remain to be painted, so five frames leave some spare. Comparing the total with
  // the previous frame's catches two paints in one step, which a check at the end could not.
  for (int frame = 0, before = 0; frame < 5; ++frame) {
    engine->Step();
    EXPECT_LE(panel + shared + other - before, 1) << "one a frame";
    before = panel + shared + other;
  }
  EXPECT_EQ(shared, 1) << "a picture two popups share is painted once";
  EXPECT_EQ(other, 1) << "the inactive parts of a template too";
  EXPECT_EQ(dropped, 0);
  EXPECT_EQ(sharedSprite->texture->GetPixel(0, 0), (Color32{255, 0, 0, 255}));
}
