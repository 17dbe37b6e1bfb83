/*
 * Checks mesh raycasts against quads whose hits can be worked out by hand. The fixture's helper
 * places a quad collider, a ray is cast at it, and the returned hit is compared in point,
 * distance, normal, texture coordinate and collider. Most rays start on the plane z = -10 and run
 * along +z, so the distance is the z of the hit plus 10. The later tests cover back faces, misses,
 * reach, disabled colliders and the choice between two meshes.
 */
#include <gmock/gmock.h>

#include "platform/log/Log.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Mesh.hpp"
#include "tests/support/EngineFixture.hpp"

namespace {

// The type of the first argument picks the overload, so the expected value can be written as a
// bare braced list.
void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

void ExpectNear(Vector2 actual, Vector2 expected, float tolerance = 1e-4f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
}

// A straight-ahead ray from the camera plane at z = -10 through (x, y).
Ray Forward(float x, float y) { return {{x, y, -10}, {0, 0, 1}}; }

}  // namespace

class MeshRaycastTest : public EngineTest {
 protected:
  // An object with a MeshFilter holding a width x height quad and a MeshCollider using it.
  MeshCollider* QuadAt(Vector3 position, float width = 2, float height = 4,
                       Transform* parent = nullptr) {
    // The name matters: the broken-mesh test expects it in the logged error.
    GameObject* o = GameObject::Create("cover", parent);
    o->transform().SetLocalPosition(position);
    // The collider's own mesh stays unset here, so rays are tested against the filter's mesh.
    o->AddComponent<MeshFilter>()->mesh = std::make_shared<const Mesh>(Mesh::Quad(width, height));
    return o->AddComponent<MeshCollider>();
  }
};

TEST_F(MeshRaycastTest, QuadTextureCoordinatesAtKnownPoints) {
  MeshCollider* cover = QuadAt({1, 1, 0});  // spans x 0..2, y -1..3
  struct Case {
    Vector2 at;
    Vector2 uv;
  };
  // The quad is centred on its object, so u = x / 2 and v = (y + 1) / 4: the point (1.9, -0.6)
  // gives (0.95, 0.1). Two rows lie exactly on corners, which must count as hits.
  const Case cases[] = {
      {{1, 1}, {0.5f, 0.5f}},
      {{0, -1}, {0, 0}},
      {{2, 3}, {1, 1}},
      {{1.5f, 2}, {0.75f, 0.75f}},
      {{0.2f, 2.6f}, {0.1f, 0.9f}},
      {{1.9f, -0.6f}, {0.95f, 0.1f}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << "at " << c.at.x << ", " << c.at.y);
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Forward(c.at.x, c.at.y), hit));
    ExpectNear(hit.textureCoord, c.uv);
    ExpectNear(hit.point, {c.at.x, c.at.y, 0});
    EXPECT_NEAR(hit.distance, 10, 1e-4f);
    ExpectNear(hit.normal, {0, 0, -1});
    EXPECT_EQ(hit.collider, cover);
  }
}

TEST_F(MeshRaycastTest, FromTheCameraThroughAScreenPoint) {
  GameObject* eye = GameObject::Create("camera");
  eye->transform().SetLocalPosition({0, 0, -10});
  Camera* camera = eye->AddComponent<Camera>();
  QuadAt({0, 0, 0}, 4, 4);
  RaycastHit hit;
  // The screen is 1080 x 1920 and shows 10 units of height: a quarter of the width from the left
  // edge is x = -1.406; 960 px down is the middle.
  ASSERT_TRUE(Physics::Raycast(camera->ScreenPointToRay({270, 960}), hit));
  // The view is 10 * 1080 / 1920 = 5.625 units wide, so x is -2.8125 + 1.40625 = -1.40625.
  // Dividing by the quad's width of 4 and adding 0.5 gives u = 0.148.
  ExpectNear(hit.textureCoord, {0.5f - 1.40625f / 4, 0.5f});
  EXPECT_NEAR(hit.distance, 10, 1e-4f);
}

TEST_F(MeshRaycastTest, TurnedAndScaledMeshGivesTheTextureCoordinateOfItsLocalPoint) {
  GameObject* parent = GameObject::Create("board");
  parent->transform().SetLocalPosition({0.5f, -1, 2});
  parent->transform().SetLocalScale({2, 0.5f, 1});
  MeshCollider* cover = QuadAt({0, 0, 0}, 1, 1, &parent->transform());
  cover->transform().SetLocalEulerAngles({20, 50, 30});  // tilted: the ray meets it at an angle

  for (Vector2 local : {Vector2{0, 0}, Vector2{0.3f, -0.2f}, Vector2{-0.4f, 0.45f}}) {
    SCOPED_TRACE(testing::Message() << "local " << local.x << ", " << local.y);
    // Starting from a local point and aiming at its world place gives the expected answer without
    // inverting the transform. The uneven parent scale over a turned child also shears the quad,
    // yet the normal must stay one unit long.
    Vector3 world = cover->transform().TransformPoint(Vector3(local));
    RaycastHit hit;
    ASSERT_TRUE(Physics::Raycast(Forward(world.x, world.y), hit));
    ExpectNear(hit.textureCoord, {local.x + 0.5f, local.y + 0.5f});
    ExpectNear(hit.point, world);
    EXPECT_NEAR(hit.distance, world.z + 10, 1e-4f);
    EXPECT_LT(Vector3::Dot(hit.normal, {0, 0, 1}), 0) << "faces the ray";
    EXPECT_NEAR(hit.normal.Magnitude(), 1, 1e-5f);
  }
}

TEST_F(MeshRaycastTest, BackSideHitsAndNearestOfTwoWins) {
  // The farther quad is created first, so creation order and distance agree on different winners
  // from the front.
  MeshCollider* far = QuadAt({0, 0, 2});
  MeshCollider* near = QuadAt({0, 0, 0});
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Forward(0.5f, 0.5f), hit));
  EXPECT_EQ(hit.collider, near);

  ASSERT_TRUE(Physics::Raycast({{0.5f, 0.5f, 10}, {0, 0, -3}}, hit));  // from behind, any length
  EXPECT_EQ(hit.collider, far);
  // Distance is in world units, from z = 10 to z = 2, and not in multiples of the direction's
  // length of 3.
  EXPECT_NEAR(hit.distance, 8, 1e-4f);
  // The normal turns towards the ray, while the texture coordinate is not mirrored from behind: u
  // = 0.5 / 2 + 0.5 and v = 0.5 / 4 + 0.5.
  ExpectNear(hit.normal, {0, 0, 1});
  ExpectNear(hit.textureCoord, {0.75f, 0.625f});
}

TEST_F(MeshRaycastTest, MissesBesideAwayBeyondReachAndOnDisabledColliders) {
  MeshCollider* cover = QuadAt({0, 0, 0});
  RaycastHit hit;
  EXPECT_FALSE(Physics::Raycast(Forward(1.1f, 0), hit)) << "beside";
  EXPECT_FALSE(Physics::Raycast({{0, 0, -10}, {0, 0, -1}}, hit)) << "pointing away";
  EXPECT_FALSE(Physics::Raycast({{0, 0, -10}, {1, 0, 0}}, hit)) << "edge-on";
  EXPECT_FALSE(Physics::Raycast({{0, 0, -10}, {0, 0, 0}}, hit)) << "no direction";
  // The quad is exactly 10 away, so this and the next line show that the reach includes its own
  // end.
  EXPECT_FALSE(Physics::Raycast(Forward(0, 0), hit, 9.9f)) << "beyond reach";
  EXPECT_TRUE(Physics::Raycast(Forward(0, 0), hit, 10));

  cover->SetEnabled(false);
  EXPECT_FALSE(Physics::Raycast(Forward(0, 0), hit));
  // Enabled again first, so that the inactive object alone explains the next miss.
  cover->SetEnabled(true);
  cover->gameObject().SetActive(false);
  EXPECT_FALSE(Physics::Raycast(Forward(0, 0), hit));
}

TEST_F(MeshRaycastTest, OwnMeshComesBeforeTheFiltersAndABrokenMeshIsReportedOnce) {
  MeshCollider* cover = QuadAt({0, 0, 0}, 2, 2);
  // The filter's 2 x 2 quad ends at x = 1, so a hit at x = 1.5 can only come from this mesh.
  cover->mesh = std::make_shared<const Mesh>(Mesh::Quad(4, 4));
  RaycastHit hit;
  ASSERT_TRUE(Physics::Raycast(Forward(1.5f, 0), hit)) << "the collider's own 4 x 4 quad";
  ExpectNear(hit.textureCoord, {0.875f, 0.5f});

  LogCapture log;
  Mesh broken = Mesh::Quad(4, 4);
  // A quad has four vertices, so index 9 points past them.
  broken.triangles[4] = 9;
  cover->mesh = std::make_shared<const Mesh>(broken);
  EXPECT_FALSE(Physics::Raycast(Forward(0, 0), hit));
  // The second cast meets the same broken mesh and must stay silent, which the count of 1 below
  // proves.
  EXPECT_FALSE(Physics::Raycast(Forward(0, 0), hit));
  EXPECT_EQ(log.Count("MeshCollider on 'cover' cannot be hit: its mesh /triangles/4: expected a "
                      "vertex index from 0 to 3, got 9",
                      LogLevel::Error),
            1)
      << log.Joined();
}
