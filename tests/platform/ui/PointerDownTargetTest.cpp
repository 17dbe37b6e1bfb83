/*
 * Presses world points through a camera and checks which collider shape hears the press, and when
 * in the frame. The shapes and the updaters write lines into one journal, a pointer to the running
 * fixture's log, so a test can read both who was called and in what order. A press is queued in
 * screen pixels and dispatched within the next engine step; it counts once, however long it is
 * held.
 */
#include <gmock/gmock.h>

#include <string>
#include <vector>

#include "platform/physics/Collider2D.hpp"
#include "platform/services/PlatformServices.hpp"
#include "platform/ui/PointerDownTarget.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "tests/support/EngineFixture.hpp"
#include "tests/support/UiCover.hpp"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

// Set by the fixture for the length of one test and null outside it. The components write through
// it unchecked, so no engine may step while it is null.
std::vector<std::string>* journal = nullptr;

class Pressable : public Behaviour, public PointerDownTarget {
 public:
  void OnMouseDown() override { journal->push_back("down " + name()); }
};

// Writes its Update into the journal, at a chosen execution order.
class Updater : public Behaviour {
 public:
  explicit Updater(int order) : order_(order) {}
  int ExecutionOrder() const override { return order_; }

 protected:
  void Update() override { journal->push_back("update " + std::to_string(order_)); }

 private:
  int order_;
};

}  // namespace

class PointerDownTargetTest : public EngineTest {
 protected:
  PointerDownTargetTest() {
    journal = &log;
    MakeCamera();
  }
  ~PointerDownTargetTest() override { journal = nullptr; }

  void MakeCamera() {
    GameObject* cam = GameObject::Create("Main Camera");
    cam->transform().SetLocalPosition({0, 0, -10});
    camera = cam->AddComponent<Camera>();
    camera->orthographicSize = 9.6f;
  }

  // A 2 x 2 box at (x, y) drawn at `order`.
  GameObject* Box(const std::string& name, float x, float y, int order = 0, bool target = true) {
    GameObject* o = GameObject::Create(name);
    o->transform().SetLocalPosition({x, y, 0});
    o->AddComponent<SpriteRenderer>()->sortingOrder = order;
    o->AddComponent<BoxCollider2D>()->size = {2, 2};
    if (target) o->AddComponent<Pressable>();
    return o;
  }

  void Press(float x, float y) {
    Vector3 screen = camera->WorldToScreenPoint({x, y, 0});
    engine->input().QueuePointerDown({screen.x, screen.y});
    engine->Step();
  }
  void Release() {
    engine->input().QueuePointerUp();
    engine->Step();
  }

  std::vector<std::string> log;
  Camera* camera = nullptr;
};

TEST_F(PointerDownTargetTest, OnlyTheTopmostShapeHearsEachPressOnce) {
  Box("low", 0, 0, 0);
  Box("high", 0.5f, 0, 3);
  engine->Step();

  // The boxes span x -1..1 and -0.5..1.5, so 0.2 lies in both and -0.8 in the low one alone.
  Press(0.2f, 0);
  engine->StepFrames(3);  // held: no repeat
  Release();
  Press(-0.8f, 0);  // only the low box is here
  Release();
  Press(4, 4);  // nothing here
  Release();

  EXPECT_THAT(log, ElementsAre("down high", "down low"));
}

TEST_F(PointerDownTargetTest, ATopmostShapeWithoutTargetsTakesThePressFromThoseBelow) {
  Box("below", 0, 0, 0);
  Box("cover", 0, 0, 1, false);
  engine->Step();
  Press(0, 0);
  EXPECT_THAT(log, IsEmpty());
}

TEST_F(PointerDownTargetTest, DisabledTargetsAndPressesWithoutCameraGoUnheard) {
  GameObject* box = Box("box", 0, 0);
  engine->Step();
  box->GetComponent<Pressable>()->SetEnabled(false);
  Press(0, 0);
  Release();
  // Enabled again, so in the second half only the switched-off camera can keep the press unheard.
  box->GetComponent<Pressable>()->SetEnabled(true);
  // Queued by hand as pixels, because the camera has to go off between the queueing and the step,
  // which Press does in one go.
  engine->input().QueuePointerDown({540, 960});
  camera->gameObject().SetActive(false);
  engine->Step();
  EXPECT_THAT(log, IsEmpty());
}

TEST_F(PointerDownTargetTest, RunsAfterLowerOrdersAndBeforeOrdinaryUpdatesOfTheSameFrame) {
  GameObject* order = GameObject::Create("order");
  // Added in the reverse of the order they must run in, so the expected log cannot come from
  // creation order.
  order->AddComponent<Updater>(0);
  order->AddComponent<Updater>(-100);
  Box("box", 0, 0);
  engine->Step();
  log.clear();
  Press(0, 0);
  EXPECT_THAT(log, ElementsAre("update -100", "down box", "update 0"));
}

TEST_F(PointerDownTargetTest, EachEngineGetsItsOwnDispatch) {
  // The old engine is torn down before the new one is made; assigning alone would have both alive
  // for a moment. The camera pointer is stale from here until MakeCamera sets it again.
  engine.reset();
  engine = MakePlatformEngine();
  MakeCamera();
  Box("again", 0, 0);
  engine->Step();
  Press(0, 0);
  EXPECT_THAT(log, ElementsAre("down again"));
}

// A press on a UI element that takes hits stays with the UI; one that lets hits through does not.
TEST_F(PointerDownTargetTest, TheUiOverAShapeKeepsThePressesThatLandOnIt) {
  Box("item", 0, 0);
  struct Cover {
    const char* name;
    bool raycastTarget;
    bool groupBlocks;
    bool reaches;
  };
  for (const Cover& c : {Cover{"a backdrop", true, true, false}, Cover{"a picture that takes no hits", false, true, true},
                         Cover{"a backdrop under a group that lets hits through", true, false, true}}) {
    SCOPED_TRACE(c.name);
    log.clear();
    Image* cover = MakeUiCover("Cover");
    cover->raycastTarget = c.raycastTarget;
    cover->gameObject().AddComponent<CanvasGroup>()->blocksRaycasts = c.groupBlocks;
    Press(0, 0);
    Release();
    EXPECT_EQ(log.size(), c.reaches ? 1u : 0u);
    // The parent goes along with the cover, and a frame passes, so the next case has only its own
    // cover over the item.
    Destroy(&cover->transform().parent()->gameObject());
    engine->Step();
  }
}
