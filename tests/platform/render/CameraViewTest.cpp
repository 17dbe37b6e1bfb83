/*
 * Checks the conversion between world points and screen pixels, first on CameraView with a given
 * picture size, then through Camera at the engine's screen size. Pixel y grows downwards from the
 * top edge, and the third coordinate is the distance in front of the camera. The last test checks
 * which camera Camera::main() picks. A PlatformEngine is created first in these tests, before the
 * objects and cameras.
 */
#include <gtest/gtest.h>

#include "platform/engine/Engine.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/CameraView.hpp"
#include "platform/services/PlatformServices.hpp"

namespace {

void ExpectNear(Vector3 actual, Vector3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

}  // namespace

TEST(CameraViewTest, MapsTheViewOntoPicturesOfEitherScreenSize) {
  PlatformEngine engine;
  auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
  camera->orthographicSize = 5;
  camera->transform().SetPosition({2, 3, -10});
  struct Case {
    int width, height;
  };
  for (Case size : {Case{1080, 1920}, Case{540, 960}}) {
    CameraView view(*camera, size.width, size.height);
    float w = static_cast<float>(size.width), h = static_cast<float>(size.height);
    // orthographicSize is half the view's height in world units, so the width follows from the
    // aspect ratio: 5 * 1080 / 1920 = 2.8125 for both sizes.
    float halfWidth = 5 * w / h;
    SCOPED_TRACE(std::to_string(size.width) + "x" + std::to_string(size.height));
    // The camera stands at z = -10, so a point at z = 0 has depth 10 and one at z = 4 has depth
    // 14.
    ExpectNear(view.WorldToPixel({2, 3, 0}), {w / 2, h / 2, 10});
    ExpectNear(view.WorldToPixel({2, 8, 0}), {w / 2, 0, 10});           // top edge
    ExpectNear(view.WorldToPixel({2 - halfWidth, -2, 4}), {0, h, 14});  // bottom-left
    ExpectNear(view.PixelToWorld({w, 0, 10}), {2 + halfWidth, 8, 0});   // top-right
    // x = -1.5 lies left of the view, which starts at 2 - 2.8125 = -0.8125, so points off the
    // screen must survive the round trip unclamped.
    ExpectNear(view.PixelToWorld(view.WorldToPixel({-1.5f, 7, 2})), {-1.5f, 7, 2});
    EXPECT_NEAR(view.unitsPerPixel(), 10 / h, 1e-6f);
  }
}

TEST(CameraViewTest, TheCameraConvertsScreenPointsAtTheEngineScreenSize) {
  EngineSettings settings;
  settings.screenWidth = 540;
  settings.screenHeight = 960;
  PlatformEngine engine(settings);
  auto* camera = GameObject::Create("Camera")->AddComponent<Camera>();
  camera->orthographicSize = 5;
  camera->transform().SetPosition({0, 0, -10});
  camera->transform().SetEulerAngles({0, 0, 90});  // the screen's right is the world's up
  // 960 pixels show 10 units, so one unit is 96 pixels. World up therefore lands 96 pixels right
  // of the centre (270, 480).
  ExpectNear(camera->WorldToScreenPoint({0, 1, 0}), {270 + 96, 480, 10});
  ExpectNear(camera->ScreenToWorldPoint({270, 480 - 96, 10}), {-1, 0, 0});
  Ray ray = camera->ScreenPointToRay({270, 480});
  ExpectNear(ray.origin, {0, 0, -10});
  ExpectNear(ray.direction, {0, 0, 1});
}

// The main camera is kept between lookups: every way a camera comes, goes or turns off must show.
TEST(CameraViewTest, TheMainCameraFollowsCamerasComingGoingAndTurningOff) {
  PlatformEngine engine;
  EXPECT_EQ(Camera::main(), nullptr);
  GameObject* first = GameObject::Create("First");
  auto* later = GameObject::Create("Later")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), later);
  // This camera is added after the other, but its object was created before, and the object's
  // order decides.
  auto* earlier = first->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), earlier) << "the first in creation order";
  earlier->SetEnabled(false);
  EXPECT_EQ(Camera::main(), later);
  earlier->SetEnabled(true);
  // The component is enabled again by now, so only the inactive object can rule it out.
  first->SetActive(false);
  EXPECT_EQ(Camera::main(), later);
  first->SetActive(true);
  EXPECT_EQ(Camera::main(), earlier);
  Destroy(earlier);
  EXPECT_EQ(Camera::main(), later);
  Destroy(&later->gameObject());
  EXPECT_EQ(Camera::main(), nullptr);
  PlatformEngine another;  // a world of its own
  auto* its = GameObject::Create("Its")->AddComponent<Camera>();
  EXPECT_EQ(Camera::main(), its);
}
