#include <gtest/gtest.h>

#include "platform/math/Vector.hpp"

TEST(Quaternion, EulerRoundTrips) {
  const Vector3 cases[] = {{0, 0, 0}, {0, 0, 90}, {30, 45, 60}, {10, 200, 350}, {90, 0, 0}, {0, 270, 0}};
  for (Vector3 e : cases) {
    Quaternion q = Quaternion::Euler(e);
    Quaternion back = Quaternion::Euler(q.EulerAngles());
    EXPECT_LT(Quaternion::Angle(q, back), 0.05f) << e.x << "," << e.y << "," << e.z;
  }
}

TEST(Quaternion, RotatesZFirstThenXThenY) {
  Quaternion q = Quaternion::Euler({90, 90, 0});
  Vector3 v = q * Vector3{0, 0, 1};
  // X by 90 turns forward into down, Y by 90 leaves down alone.
  EXPECT_NEAR(v.y, -1, 1e-5);
  Vector3 r = Quaternion::Euler({0, 0, 90}) * Vector3{1, 0, 0};
  EXPECT_NEAR(r.y, 1, 1e-5);
}

TEST(Matrix, InverseUndoesTrs) {
  Matrix4x4 m = Matrix4x4::TRS({1, 2, 3}, Quaternion::Euler({10, 20, 30}), {2, 3, 4});
  Vector3 p = m.Inverse().MultiplyPoint(m.MultiplyPoint({5, -6, 7}));
  EXPECT_NEAR(p.x, 5, 1e-4);
  EXPECT_NEAR(p.y, -6, 1e-4);
  EXPECT_NEAR(p.z, 7, 1e-4);
}
