/*
 * Checks 2D overlap queries: which shapes a point or circle touches, in what order they are
 * returned, and when changes become visible. Small helpers create an object and attach a
 * configured collider, then the tests compare query results with the expected collider pointers.
 * Queries work on shapes gathered at the start of a frame or on an explicit sync, whereas a
 * collider asked directly reads its transform at that moment. The last test uses that direct
 * answer as the reference for the shared query.
 */
#include <gmock/gmock.h>

#include <algorithm>
#include <functional>
#include <random>

#include "platform/log/Log.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "tests/support/EngineFixture.hpp"

using ::testing::ElementsAre;
using ::testing::IsEmpty;

namespace {

GameObject* At(Vector3 position, Transform* parent = nullptr) {
  // Every object gets the same name, which the warning about a too small polygon is expected to
  // quote.
  GameObject* o = GameObject::Create("shape", parent);
  o->transform().SetLocalPosition(position);
  return o;
}

template <typename C>
C* Add(GameObject* o, std::function<void(C&)> setup = {}) {
  // The setup runs after the component is attached, so a collider exists with its default shape
  // for a moment. A query made after this returns must see the configured one.
  C* c = o->AddComponent<C>();
  if (setup) setup(*c);
  return c;
}

void ExpectBounds(const Bounds& b, Vector3 center, Vector3 size) {
  EXPECT_NEAR(b.center.x, center.x, 1e-4f);
  EXPECT_NEAR(b.center.y, center.y, 1e-4f);
  EXPECT_NEAR(b.center.z, center.z, 1e-4f);
  EXPECT_NEAR(b.size.x, size.x, 1e-4f);
  EXPECT_NEAR(b.size.y, size.y, 1e-4f);
  EXPECT_NEAR(b.size.z, size.z, 1e-4f);
}

}  // namespace

class Physics2DTest : public EngineTest {};

TEST_F(Physics2DTest, EachShapeKindOverlapsWhereItsOutlineIs) {
  struct Case {
    const char* what;
    // A factory and not a finished collider: shapes built up front would all lie around the origin
    // and answer for one another.
    std::function<Collider2D*()> make;
    Vector2 point;
    float radius;
    bool hit;
  };
  auto box = [] { return Add<BoxCollider2D>(At({0, 0, 0}), [](auto& b) { b.size = {2, 1}; }); };
  // The points chosen for it tell it from an unturned box: (1.35, 0) is inside only when turned,
  // and (0.8, 0.8) only when not, since 0.8 + 0.8 exceeds 1.414.
  auto diamond = [] {  // a 2 x 2 box turned 45 degrees: corners at distance 1.414 on the axes
    GameObject* o = At({0, 0, 0});
    o->transform().SetLocalEulerAngles({0, 0, 45});
    return Add<BoxCollider2D>(o, [](auto& b) { b.size = {2, 2}; });
  };
  // The centre lands at (2, 0). The larger scale applies in both directions, so the shape stays a
  // circle and (2, 0.95) is inside although y is not scaled.
  auto stretchedCircle = [] {  // radius 0.5 under scale (2, 1) reaches 1; the offset scales too
    GameObject* o = At({0, 0, 0});
    o->transform().SetLocalScale({2, 1, 1});
    return Add<CircleCollider2D>(o, [](auto& c) { c.offset = {1, 0}; });
  };
  auto ell = [] {  // concave: the square (1..2, 1..2) is cut out of a 2 x 2 square
    return Add<PolygonCollider2D>(At({0, 0, 0}), [](auto& p) {
      p.points = {{0, 0}, {2, 0}, {2, 1}, {1, 1}, {1, 2}, {0, 2}};
    });
  };
  // Near the box corner (1, 0.5) the distance is measured diagonally: (1.07, 0.57) is 0.099 away
  // and within 0.1, while (1.08, 0.58) is 0.113 away. In the notch, (1.5, 1.5) is 0.5 from the
  // inner edges and (1.6, 1.6) is 0.6, on either side of the radius 0.55.
  const Case cases[] = {
      {"box inside", box, {0.95f, 0.45f}, 0, true},
      {"box on its edge", box, {1, 0}, 0, true},
      {"box just outside", box, {1.05f, 0}, 0, false},
      {"box reached by the circle", box, {1.05f, 0}, 0.1f, true},
      {"box corner within the radius", box, {1.07f, 0.57f}, 0.1f, true},
      {"box corner beyond the radius", box, {1.08f, 0.58f}, 0.1f, false},
      {"turned box along its diagonal", diamond, {1.35f, 0}, 0, true},
      {"turned box outside its sides", diamond, {0.8f, 0.8f}, 0, false},
      {"circle inside", stretchedCircle, {2, 0.95f}, 0, true},
      {"circle outside", stretchedCircle, {2, 1.05f}, 0, false},
      {"circle reached by the circle", stretchedCircle, {2, 1.05f}, 0.1f, true},
      {"circle under the larger scale", stretchedCircle, {2.95f, 0}, 0, true},
      {"polygon arm", ell, {0.5f, 1.5f}, 0, true},
      {"polygon other arm", ell, {1.5f, 0.5f}, 0, true},
      {"polygon notch", ell, {1.5f, 1.5f}, 0, false},
      {"polygon notch reached from the inner edge", ell, {1.5f, 1.5f}, 0.55f, true},
      {"polygon notch too far from the edges", ell, {1.6f, 1.6f}, 0.55f, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    Collider2D* collider = c.make();
    EXPECT_EQ(Physics2D::OverlapCircle(c.point, c.radius), c.hit ? collider : nullptr);
    // A circle of radius 0 must agree with both point queries, the global one and the collider's
    // own.
    if (c.radius == 0) {
      EXPECT_EQ(Physics2D::OverlapPoint(c.point), c.hit ? collider : nullptr);
      EXPECT_EQ(collider->OverlapPoint(c.point), c.hit);
    }
    collider->gameObject().SetActive(false);  // out of the next case's way
  }
}

TEST_F(Physics2DTest, BoundsFollowAScaledRotatedParent) {
  GameObject* parent = At({1, 2, 0.5f});
  parent->transform().SetLocalEulerAngles({0, 0, 90});
  parent->transform().SetLocalScale({2, 3, 1});
  // In the parent's space the box spans x 1..2, y -0.5..0.5; scaled: x 2..4, y -1.5..1.5;
  // turned a quarter: x -1.5..1.5, y 2..4; moved: x -0.5..2.5, y 4..6.
  auto* box = Add<BoxCollider2D>(At({1, 0, 0}, &parent->transform()), [](auto& b) {
    b.offset = {0.5f, 0};
  });
  ExpectBounds(box->bounds(), {1, 5, 0.5f}, {3, 2, 0});
  auto* circle = Add<CircleCollider2D>(At({0, 0, 0}, &parent->transform()));
  ExpectBounds(circle->bounds(), {1, 2, 0.5f}, {3, 3, 0});  // radius 0.5 times the larger scale 3
  // Just inside the box's top right corner at (2.5, 6), and clear of the circle, which ends at y =
  // 3.5.
  EXPECT_EQ(Physics2D::OverlapPoint({2.4f, 5.9f}), box);
}

TEST_F(Physics2DTest, BoxUnderNonUniformParentIsShearedExactly) {
  // A unit box turned 45 degrees under x scale 2 becomes a rhombus with corners (+-1.414, 0) and
  // (0, +-0.707): points inside its bounds but outside the rhombus miss.
  GameObject* parent = At({0, 0, 0});
  parent->transform().SetLocalScale({2, 1, 1});
  GameObject* child = At({0, 0, 0}, &parent->transform());
  child->transform().SetLocalEulerAngles({0, 0, 45});
  auto* box = Add<BoxCollider2D>(child);
  ExpectBounds(box->bounds(), {0, 0, 0}, {2.8284f, 1.4142f, 0});
  // The rhombus holds points with |x| / 1.414 + |y| / 0.707 up to 1. This point gives 0.85 and the
  // next one 1.13, although both are inside the bounds.
  EXPECT_EQ(Physics2D::OverlapPoint({1.0f, 0.1f}), box);
  EXPECT_EQ(Physics2D::OverlapPoint({1.0f, 0.3f}), nullptr);
}

TEST_F(Physics2DTest, FirstIsTopmostBySortingLayerThenOrderThenNearerZThenCreation) {
  auto sprite = [](GameObject* o, int layer, int order) {
    auto* s = o->AddComponent<SpriteRenderer>();
    s->sortingLayer = layer;
    s->sortingOrder = order;
  };
  GameObject* plain = At({0, 0, 0});  // no sprite: layer 0, order 0
  auto* plainBox = Add<BoxCollider2D>(plain);
  auto* plainCircle = Add<CircleCollider2D>(plain);  // same object, added later
  GameObject* nearer = At({0, 0, -1});
  sprite(nearer, 0, 0);
  GameObject* higherOrder = At({0, 0, 3});
  sprite(higherOrder, 0, 5);
  // Farthest away and with the lowest order, so it can come first only if the sorting layer
  // outranks both.
  GameObject* higherLayer = At({0, 0, 5});
  sprite(higherLayer, 1, -10);
  GameObject* twin = At({0, 0, 0});  // like `plain`, created later
  // Colliders are added here in nearly the reverse of the expected order, so returning them as
  // created would fail.
  auto* twinBox = Add<BoxCollider2D>(twin);
  auto* nearerBox = Add<BoxCollider2D>(nearer);
  auto* orderBox = Add<BoxCollider2D>(higherOrder);
  auto* layerBox = Add<BoxCollider2D>(higherLayer);

  std::vector<Collider2D*> expected{layerBox, orderBox, nearerBox, plainBox, plainCircle, twinBox};
  EXPECT_EQ(Physics2D::OverlapCircleAll({0.1f, 0.1f}, 0.1f), expected);
  EXPECT_EQ(Physics2D::OverlapPointAll({0.1f, 0.1f}), expected);
  // The single query returns the first entry of the full list, and falls back to the next one when
  // that object goes inactive.
  EXPECT_EQ(Physics2D::OverlapCircle({0.1f, 0.1f}, 0.1f), layerBox);

  higherLayer->SetActive(false);
  EXPECT_EQ(Physics2D::OverlapCircle({0.1f, 0.1f}, 0.1f), orderBox);
}

TEST_F(Physics2DTest, OnlyActiveObjectsWithEnabledCollidersCount) {
  GameObject* parent = At({0, 0, 0});
  // Its own object stays active throughout; only the parent is switched off.
  auto* inactiveParent = Add<BoxCollider2D>(At({0, 0, 0}, &parent->transform()));
  auto* disabled = Add<BoxCollider2D>(At({0, 0, 0}));
  auto* inactive = Add<BoxCollider2D>(At({0, 0, 0}));
  auto* destroyed = Add<BoxCollider2D>(At({0, 0, 0}));
  auto* live = Add<BoxCollider2D>(At({0, 0, 0}));
  EXPECT_EQ(Physics2D::OverlapPointAll({0, 0}).size(), 5u);

  parent->SetActive(false);
  disabled->SetEnabled(false);
  inactive->gameObject().SetActive(false);
  Destroy(&destroyed->gameObject());  // torn down at the end of the frame, gone at once
  // Asked before the frame ends, so a destroyed object must already be left out while it still
  // awaits its teardown.
  EXPECT_THAT(Physics2D::OverlapPointAll({0, 0}), ElementsAre(live));
  engine->Step();
  EXPECT_THAT(Physics2D::OverlapPointAll({0, 0}), ElementsAre(live));

  disabled->SetEnabled(true);
  parent->SetActive(true);
  // Colliders that come back take their old place by creation and are not appended after the live
  // one. The destroyed one stays away.
  EXPECT_THAT(Physics2D::OverlapPointAll({0, 0}), ElementsAre(inactiveParent, disabled, live));
}

TEST_F(Physics2DTest, QueriesSeeTheFrameStartPlacesUntilSynced) {
  auto* box = Add<BoxCollider2D>(At({0, 0, 0}));
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), box);

  box->transform().SetLocalPosition({5, 0, 0});
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), box) << "moved within the frame: not seen yet";
  EXPECT_TRUE(box->OverlapPoint({5, 0})) << "the collider itself reads its transform now";
  Physics2D::SyncTransforms();
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}), nullptr);
  EXPECT_EQ(Physics2D::OverlapPoint({5, 0}), box);

  box->transform().SetLocalPosition({9, 0, 0});
  engine->Step();
  EXPECT_EQ(Physics2D::OverlapPoint({9, 0}), box) << "a new frame gathers the shapes again";

  // At z = -1 it is nearer than the box at the same place, so it must come first without any sync
  // or new frame.
  auto* added = Add<CircleCollider2D>(At({9, 0, -1}));
  EXPECT_EQ(Physics2D::OverlapPoint({9, 0}), added) << "a new collider counts at once";
}

TEST_F(Physics2DTest, LayerMaskSelectsObjectLayers) {
  auto* back = Add<BoxCollider2D>(At({0, 0, 0}));
  GameObject* ui = At({0, 0, 0});
  // Masks hold one bit per object layer. This layer is separate from the sprite sorting layer, so
  // the two boxes still sort by creation.
  ui->SetLayer(kUiLayer);
  auto* front = Add<BoxCollider2D>(ui);
  EXPECT_THAT(Physics2D::OverlapPointAll({0, 0}), ElementsAre(back, front));
  EXPECT_EQ(Physics2D::OverlapPoint({0, 0}, 1 << kUiLayer), front);
  EXPECT_THAT(Physics2D::OverlapCircleAll({0, 0}, 0.1f, ~(1 << kUiLayer)), ElementsAre(back));
}

TEST_F(Physics2DTest, BrokenInputOverlapsNothingAndPolygonsTooSmallAreReportedOnce) {
  // Must exist before the first query, because the warning is logged once and would otherwise be
  // missed.
  LogCapture log;
  auto* line = Add<PolygonCollider2D>(At({0, 0, 0}), [](auto& p) { p.points = {{0, 0}, {1, 1}}; });
  auto* box = Add<BoxCollider2D>(At({0, 0, 0}));
  // The point lies on the segment between the polygon's two points, so only the rule of at least
  // three points keeps it out.
  EXPECT_THAT(Physics2D::OverlapPointAll({0.2f, 0.2f}), ElementsAre(box));
  EXPECT_THAT(Physics2D::OverlapCircleAll({0, 0}, -1), IsEmpty());
  // NaN compares false with everything, so a range check alone could let it through.
  EXPECT_THAT(Physics2D::OverlapCircleAll({NAN, 0}, 0.1f), IsEmpty());
  EXPECT_FALSE(line->OverlapPoint({0.5f, 0.5f}));
  EXPECT_EQ(log.Count("PolygonCollider2D on 'shape' has 2 points; it needs at least 3",
                      LogLevel::Warning),
            1)
      << log.Joined();
}

// The grid must find exactly what testing every shape finds, whatever the sizes.
TEST_F(Physics2DTest, GridAgreesWithTestingEveryShape) {
  // The fixed seed repeats the same shapes and points from run to run, so a failure can be
  // reproduced.
  std::mt19937 random(7);
  std::uniform_real_distribution<float> place(-6, 6), size(0.05f, 1.5f), turn(0, 360);
  std::vector<Collider2D*> all;
  // Covers every tested point, and is far larger than the other shapes, whose sides stay below
  // 1.5.
  all.push_back(Add<BoxCollider2D>(At({0, 0, 0}), [](auto& b) { b.size = {30, 30}; }));
  for (int i = 0; i < 400; ++i) {
    GameObject* o = At({place(random), place(random), 0});
    o->transform().SetLocalEulerAngles({0, 0, turn(random)});
    if (i % 3 == 0)
      all.push_back(Add<CircleCollider2D>(o, [&](auto& c) { c.radius = size(random) / 2; }));
    else if (i % 3 == 1)
      all.push_back(Add<BoxCollider2D>(o, [&](auto& b) { b.size = {size(random), size(random)}; }));
    else
      all.push_back(Add<PolygonCollider2D>(o, [&](auto& p) {
        float s = size(random);
        // The right-angled corner sits on the object's position, so the triangle lies to one side
        // of it and swings around as it turns.
        p.points = {{0, 0}, {s, 0}, {0, s}};
      }));
  }
  for (int q = 0; q < 200; ++q) {
    // Reaches 7.2 in each direction, past the outermost shape centres at 6, so sparse areas are
    // tried too.
    Vector2 point{place(random) * 1.2f, place(random) * 1.2f};
    std::vector<Collider2D*> expected;
    for (Collider2D* c : all)
      if (c->OverlapPoint(point)) expected.push_back(c);
    std::vector<Collider2D*> found = Physics2D::OverlapPointAll(point);
    // Both lists are sorted by address, so only membership is compared here and not the
    // topmost-first order.
    std::sort(found.begin(), found.end());
    std::sort(expected.begin(), expected.end());
    ASSERT_EQ(found, expected) << "at " << point.x << ", " << point.y;
  }
}
