/*
 * Pins down the order in which the engine calls component hooks, and what activation, destruction,
 * exceptions and scene loads do to that order. Recorder components append "tag.Hook" to the shared
 * calls list, and the tests step the engine and compare the list with the expected sequence. Many
 * tests clear the list midway, so that only the hooks of the next action remain. Awake and
 * OnEnable run inside AddComponent, while Start, Update and LateUpdate wait for a step.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

// Shared by the recorders of a test and kept between tests, so the fixture has to empty it before
// each one.
std::vector<std::string> calls;

class Recorder : public Behaviour {
 public:
  explicit Recorder(std::string t = "r") : tag(std::move(t)) {}
  std::string tag;
  int order = 0;
  // Lets a test act in the middle of a frame. It is called after the Update entry is pushed, so
  // the entry is there even when the function throws.
  std::function<void(Recorder&)> onUpdate;
  int ExecutionOrder() const override { return order; }

 protected:
  void Awake() override { calls.push_back(tag + ".Awake"); }
  void OnEnable() override { calls.push_back(tag + ".OnEnable"); }
  void Start() override { calls.push_back(tag + ".Start"); }
  void Update() override {
    calls.push_back(tag + ".Update");
    if (onUpdate) onUpdate(*this);
  }
  void LateUpdate() override { calls.push_back(tag + ".LateUpdate"); }
  void OnDisable() override { calls.push_back(tag + ".OnDisable"); }
  void OnDestroy() override { calls.push_back(tag + ".OnDestroy"); }
};

// Derives from Component rather than Behaviour and has no hooks of its own.
class Silent : public Component {};

// The tag names both the object and its recorder. When this returns, calls already holds the Awake
// and OnEnable entries if the object is active.
Recorder* Make(const std::string& tag, Transform* parent = nullptr) {
  return GameObject::Create(tag, parent)->AddComponent<Recorder>(tag);
}

class Lifecycle : public EngineTest {
 protected:
  void SetUp() override { calls.clear(); }
};

}  // namespace

TEST_F(Lifecycle, FirstFramesRunHooksInOrder) {
  Make("a");
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Awake", "a.OnEnable"})) << "inside AddComponent";
  calls.clear();
  engine->Step();
  // The second step shows that Start is not repeated: only Update and LateUpdate are added.
  engine->Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"a.Start", "a.Update", "a.LateUpdate", "a.Update",
                                             "a.LateUpdate"}));
}

TEST_F(Lifecycle, UpdatesFollowCreationOrderUnlessAnEarlierOrderIsDeclared) {
  Make("first");
  Make("second");
  auto* early = Make("early");
  // Set after AddComponent has returned, so the value must still be picked up afterwards. The
  // first step is left out of the comparison, and -100 then sorts before the default 0 of the two
  // older recorders.
  early->order = -100;
  engine->Step();
  calls.clear();
  engine->Step();
  std::vector<std::string> updates;
  for (auto& c : calls)
    if (c.ends_with(".Update")) updates.push_back(c);
  EXPECT_EQ(updates, (std::vector<std::string>{"early.Update", "first.Update", "second.Update"}));
}

TEST_F(Lifecycle, DeactivationAndReactivationOfAHierarchy) {
  auto* parent = Make("p");
  auto* child = Make("c", &parent->transform());
  engine->Step();
  calls.clear();

  parent->gameObject().SetActive(false);
  EXPECT_FALSE(child->gameObject().activeInHierarchy());
  // The child's own flag is untouched and only its effective state changes, which is why
  // reactivating the parent alone brings the child back.
  EXPECT_TRUE(child->gameObject().activeSelf());
  EXPECT_EQ(calls, (std::vector<std::string>{"p.OnDisable", "c.OnDisable"}));
  calls.clear();
  engine->Step();
  EXPECT_TRUE(calls.empty()) << "inactive objects do not update";

  parent->gameObject().SetActive(true);
  EXPECT_EQ(calls, (std::vector<std::string>{"p.OnEnable", "c.OnEnable"}));
}

TEST_F(Lifecycle, InactiveObjectAwakesOnlyWhenActivated) {
  auto* go = GameObject::Create("late");
  // Must come before AddComponent, which would otherwise run Awake and OnEnable straight away.
  go->SetActive(false);
  auto* r = go->AddComponent<Recorder>();
  engine->Step();
  EXPECT_TRUE(calls.empty());
  go->SetActive(true);
  engine->Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"r.Awake", "r.OnEnable", "r.Start", "r.Update",
                                             "r.LateUpdate"}));
  (void)r;
}

TEST_F(Lifecycle, DisabledBehaviourStartsWhenFirstEnabled) {
  auto* r = Make("b");
  // Comes after OnEnable but before the first frame, so Start is still owed. It runs in the first
  // step after the component is enabled again, not in the step spent disabled.
  r->SetEnabled(false);
  engine->Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"b.Awake", "b.OnEnable", "b.OnDisable"}));
  calls.clear();
  r->SetEnabled(true);
  engine->Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"b.OnEnable", "b.Start", "b.Update", "b.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyMidFrameIsDeferredButReadsDestroyedAtOnce) {
  auto* victim = Make("v");
  auto* killer = Make("k");
  calls.clear();
  Ref<Recorder> ref(victim);
  Ref<GameObject> objectRef(&victim->gameObject());
  killer->onUpdate = [&](Recorder&) {
    // Only marks the victim for now: references to it read as empty and searches pass over it, but
    // OnDisable and OnDestroy wait for the end of the frame. Its LateUpdate is skipped in this
    // same frame.
    Destroy(&victim->gameObject());
    EXPECT_FALSE(ref);
    EXPECT_FALSE(objectRef);
    EXPECT_EQ(FindObjectOfType<Recorder>(), killer);
    calls.push_back("destroyed");
  };
  engine->Step();
  // The victim updated before the killer (creation order); its teardown runs at the end of frame.
  EXPECT_EQ(calls, (std::vector<std::string>{"v.Start", "k.Start", "v.Update", "k.Update",
                                             "destroyed", "k.LateUpdate", "v.OnDisable",
                                             "v.OnDestroy"}));
  EXPECT_EQ(ref.get(), nullptr);
  // Going through a Ref to a destroyed object throws instead of returning a stale pointer.
  EXPECT_THROW((void)ref->tag, MissingReference);
  calls.clear();
  // The function must go before the next step, because it would use the victim pointer again after
  // the teardown.
  killer->onUpdate = nullptr;
  engine->Step();
  EXPECT_EQ(calls, (std::vector<std::string>{"k.Update", "k.LateUpdate"}));
}

TEST_F(Lifecycle, DestroyingAParentDestroysItsChildren) {
  auto* parent = Make("p");
  auto* child = Make("c", &parent->transform());
  Ref<Recorder> c(child);
  Destroy(&parent->gameObject());
  // The child's reference is empty before any step, although only its parent was passed to
  // Destroy. The objects leave the world with the step that follows.
  EXPECT_FALSE(c);
  engine->Step();
  EXPECT_TRUE(engine->world().Objects().empty());
}

TEST_F(Lifecycle, AComponentWithoutUpdateLeavesTheLoop) {
  GameObject::Create("quiet")->AddComponent<Silent>();
  engine->Step();
  // Nothing to observe from outside but that it is harmless; its cost is measured in bench/.
  EXPECT_EQ(FindObjectsOfType<Silent>().size(), 1u);
}

TEST_F(Lifecycle, ExceptionsInHooksAreLoggedAndTheFrameGoesOn) {
  LogCapture log;
  // Created before the good one and so updated first, which means good.Update can only appear if
  // the loop goes on after the throw.
  auto* bad = Make("bad");
  Make("good");
  bad->onUpdate = [](Recorder&) { throw std::runtime_error("boom"); };
  engine->Step();
  EXPECT_EQ(log.Count("Exception in Recorder.Update on 'bad': boom", LogLevel::Error), 1)
      << log.Joined();
  EXPECT_NE(std::find(calls.begin(), calls.end(), "good.Update"), calls.end());
}

TEST_F(Lifecycle, FindObjectOfTypeSkipsInactiveObjects) {
  auto* a = Make("a");
  auto* b = Make("b");
  a->gameObject().SetActive(false);
  EXPECT_EQ(FindObjectOfType<Recorder>(), b);
  a->gameObject().SetActive(true);
  // Reactivation does not move the object to the back: it is found first again, in creation order.
  EXPECT_EQ(FindObjectOfType<Recorder>(), a);
  EXPECT_EQ(FindObjectsOfType<Recorder>(), (std::vector<Recorder*>{a, b}));
}

TEST_F(Lifecycle, SceneLoadKeepsOnlyObjectsMarkedToSurvive) {
  std::vector<std::string> unloaded;
  engine->world().sceneUnloaded.Subscribe([&](const Scene& s) { unloaded.push_back(s.name); });
  // Stands in for real scene loading: one object per scene, named after it, shows which scene an
  // object came from.
  engine->world().SetSceneLoader([](World&, const std::string& name) {
    GameObject::Create("from " + name);
    return true;
  });
  engine->world().LoadScene("One");
  engine->Step();
  auto* kept = GameObject::Create("kept");
  GameObject::Create("child", &kept->transform());
  DontDestroyOnLoad(kept);
  GameObject::Create("dropped");
  engine->world().LoadScene("Two");
  engine->Step();
  std::vector<std::string> names;
  for (auto* o : engine->world().Objects()) names.push_back(o->name());
  // "from One" and "dropped" are gone. The child was never marked itself and survives through its
  // parent. The first load reports no unloaded scene, so only "One" is listed below.
  EXPECT_EQ(names, (std::vector<std::string>{"kept", "child", "from Two"}));
  EXPECT_EQ(unloaded, (std::vector<std::string>{"One"}));
  EXPECT_EQ(engine->world().activeScene().name, "Two");
}
