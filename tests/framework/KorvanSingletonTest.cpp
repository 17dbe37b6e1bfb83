/*
 * Follows a Singleton through its life: found in the scene or made on demand, kept across scene
 * loads, and refused once it has been destroyed. Instance may create an object, while Existing
 * only looks. The refusal lasts until another instance is added or a new engine starts.
 * Destruction is followed by an engine step before its lasting effects are checked.
 */
#include <gtest/gtest.h>

#include "framework/app/PersistentSceneObject.hpp"
#include "framework/app/Singleton.hpp"
#include "platform/services/PlatformServices.hpp"
#include "tests/framework/FrameworkFixture.hpp"

namespace Demo {
class Manager : public Korvan::Singleton<Manager> {
 public:
  // What Instance returned while Awake was still running; the test compares it with the finished
  // object to show that the nested call did not make a second one.
  Manager* awakeSelf = nullptr;

 protected:
  void Awake() override { awakeSelf = Instance(); }
};
// Asks for nothing while it is made.
class Notice : public Korvan::Singleton<Notice> {};
}  // namespace Demo

namespace {

class KorvanSingletonTest : public FrameworkTest {
 protected:
  // Built after the base fixture, so it holds no lines from setting up the engine and the first
  // scene.
  LogCapture log;
};

TEST_F(KorvanSingletonTest, CreatesAPersistentNamedInstanceAndSaysSo) {
  EXPECT_FALSE(Demo::Manager::IsExist());
  auto* made = Demo::Manager::Instance();
  ASSERT_NE(made, nullptr);
  EXPECT_EQ(made->awakeSelf, made) << "Instance inside Awake finds the one being made";
  EXPECT_EQ(made->gameObject().name(), "(singleton) Demo::Manager");
  EXPECT_EQ(log.Count("[Singleton] An instance of Demo::Manager is needed in the scene, so "
                      "'(singleton) Demo::Manager' was created with DontDestroyOnLoad.",
                      LogLevel::Info),
            1)
      << log.Joined();
  // A Ref, not the raw pointer: a destroyed and recreated instance may reuse the same address.
  Ref<Demo::Manager> kept(made);
  // Loading a scene removes ordinary objects, so only one marked as persistent is still there
  // afterwards.
  NextScene();
  EXPECT_TRUE(Demo::Manager::IsExist());
  EXPECT_TRUE(kept) << "the same instance, never destroyed";
  EXPECT_EQ(Demo::Manager::Instance(), kept.get());
}

TEST_F(KorvanSingletonTest, UsesTheOneInTheScene) {
  auto* placed = GameObject::Create("Ads Manager")->AddComponent<Demo::Notice>();
  EXPECT_EQ(Demo::Notice::Instance(), placed);
  EXPECT_EQ(log.Count("[Singleton] Using instance already created: Ads Manager", LogLevel::Info), 1)
      << log.Joined();
}

TEST_F(KorvanSingletonTest, ExistingFindsTheOneThereIsAndNeverMakesOne) {
  EXPECT_EQ(Demo::Notice::Existing(), nullptr);
  EXPECT_TRUE(FindObjectsOfType<Demo::Notice>().empty()) << "nothing was created";
  auto* placed = GameObject::Create("Notice")->AddComponent<Demo::Notice>();
  EXPECT_EQ(Demo::Notice::Existing(), placed);
  // Going away, as at the end of a run: a dialog closing then must not make a new one.
  Destroy(&placed->gameObject());
  // Checked before the step and again after it: an object already marked for destruction must not
  // be handed out.
  EXPECT_EQ(Demo::Notice::Existing(), nullptr);
  engine->Step();
  EXPECT_EQ(Demo::Notice::Existing(), nullptr);
  EXPECT_TRUE(FindObjectsOfType<Demo::Notice>().empty());
}

TEST_F(KorvanSingletonTest, TwoInTheSceneIsAnErrorAndOneIsReturned) {
  auto* first = GameObject::Create("A")->AddComponent<Demo::Notice>();
  auto* second = GameObject::Create("B")->AddComponent<Demo::Notice>();
  auto* found = Demo::Notice::Instance();
  // Either one may be returned, so callers must not rely on which; what is fixed is the single
  // error line.
  EXPECT_TRUE(found == first || found == second);
  EXPECT_EQ(
      log.Count("[Singleton] Something went really wrong  - there should never be more than 1 "
                "singleton! Reopening the scene might fix it.",
                LogLevel::Error),
      1)
      << log.Joined();
}

TEST_F(KorvanSingletonTest, OnceDestroyedNoneIsMadeUntilAnotherIsCreated) {
  // Instance makes the manager here, and its object is destroyed straight away, which puts the
  // type into its refusing state.
  Destroy(&Demo::Manager::Instance()->gameObject());
  engine->Step();
  EXPECT_FALSE(Demo::Manager::IsExist());
  EXPECT_EQ(Demo::Manager::Instance(), nullptr);
  EXPECT_EQ(log.Count("[Singleton] Instance 'Demo::Manager' already destroyed on application quit. "
                      "Won't create again - returning null.",
                      LogLevel::Warning),
            1)
      << log.Joined();
  EXPECT_TRUE(FindObjectsOfType<Demo::Manager>().empty()) << "nothing was created";

  // Adding the component by hand ends the refusal, and Instance then returns that very object.
  auto* again = GameObject::Create("Again")->AddComponent<Demo::Manager>();
  EXPECT_EQ(Demo::Manager::Instance(), again);
}

TEST_F(KorvanSingletonTest, ANewEngineStartsWithNoInstanceAndNoQuit) {
  Destroy(&Demo::Manager::Instance()->gameObject());
  engine->Step();
  // Without a new engine Instance would return null here, as in the test before; the refusal must
  // not pass from one engine to the next.
  engine.reset();
  engine = MakePlatformEngine();
  EXPECT_NE(Demo::Manager::Instance(), nullptr);
}

TEST_F(KorvanSingletonTest, APersistentSceneObjectSurvivesSceneLoads) {
  GameObject* kept = GameObject::Create("Kept");
  kept->AddComponent<Korvan::PersistentSceneObject>();
  Ref<GameObject> ref(kept);
  NextScene();
  EXPECT_TRUE(ref);
}

}  // namespace
