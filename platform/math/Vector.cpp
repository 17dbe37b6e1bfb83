/*
 * Implements the rotation and transform arithmetic. Angles come in as degrees and become unit
 * quaternions, which rotate vectors directly or supply the axes of a matrix in TRS. Products of
 * quaternions and of matrices apply the right-hand operand first, and Euler and TRS rely on that
 * order.
 */
#include "platform/math/Vector.hpp"

#include <algorithm>

float WrapDegrees(float degrees) {
  float d = std::fmod(degrees, 360.0f);
  // fmod keeps the sign of its input, so -90 becomes 270 here.
  if (d < 0) d += 360.0f;
  // A tiny negative such as -0.000001 rounds to exactly 360 after the addition, and this brings it
  // back to 0.
  if (d >= 360.0f) d -= 360.0f;
  return d;
}

Quaternion Quaternion::AngleAxis(float degrees, Vector3 axis) {
  Vector3 n = axis.Normalized();
  // A quaternion stores half the angle: 90 degrees about Z gives z and w of about 0.707.
  float half = degrees * kDeg2Rad * 0.5f;
  float s = std::sin(half);
  return {n.x * s, n.y * s, n.z * s, std::cos(half)};
}

Quaternion Quaternion::Euler(Vector3 d) {
  // Z first, then X, then Y: q = qy * qx * qz.
  return AngleAxis(d.y, {0, 1, 0}) * AngleAxis(d.x, {1, 0, 0}) * AngleAxis(d.z, {0, 0, 1});
}

Vector3 Quaternion::EulerAngles() const {
  // Inverse of Euler() above for the Y * X * Z order.
  float sinX = 2.0f * (w * x - y * z);
  // Rounding can push the sine just past 1, where asin would return NaN.
  sinX = std::clamp(sinX, -1.0f, 1.0f);
  float ax, ay, az;
  // Near X = 90 or -90, Y and Z turn about the same axis and only their combination can be
  // recovered. Euler(90, 30, 10) comes back as (90, 20, 0).
  if (std::fabs(sinX) > 0.9999f) {  // gimbal lock: fold Z into Y
    ax = std::copysign(90.0f, sinX);
    ay = std::atan2(2.0f * (x * z - w * y), 1.0f - 2.0f * (y * y + z * z)) * kRad2Deg;
    ay = -ay;
    az = 0;
  } else {
    ax = std::asin(sinX) * kRad2Deg;
    ay = std::atan2(2.0f * (x * z + w * y), 1.0f - 2.0f * (x * x + y * y)) * kRad2Deg;
    az = std::atan2(2.0f * (x * y + w * z), 1.0f - 2.0f * (x * x + z * z)) * kRad2Deg;
  }
  return {WrapDegrees(ax), WrapDegrees(ay), WrapDegrees(az)};
}

Quaternion Quaternion::operator*(const Quaternion& o) const {
  return {w * o.x + x * o.w + y * o.z - z * o.y, w * o.y - x * o.z + y * o.w + z * o.x,
          w * o.z + x * o.y - y * o.x + z * o.w, w * o.w - x * o.x - y * o.y - z * o.z};
}

// Gives v + 2w(u×v) + 2u×(u×v), which is a pure rotation only for a unit quaternion.
Vector3 Quaternion::operator*(Vector3 v) const {
  Vector3 u{x, y, z};
  Vector3 t = Vector3::Cross(u, v) * 2.0f;
  return v + t * w + Vector3::Cross(u, t);
}

Quaternion Quaternion::Slerp(Quaternion a, Quaternion b, float t) {
  float cosom = Dot(a, b);
  // q and -q are the same rotation; flipping one picks the shorter arc.
  if (cosom < 0) {
    b = {-b.x, -b.y, -b.z, -b.w};
    cosom = -cosom;
  }
  float k0, k1;
  // For nearly equal rotations sinom approaches 0 and the division would lose precision, so plain
  // linear weights are used. The normalization at the end restores unit length.
  if (cosom > 0.9995f) {
    k0 = 1 - t;
    k1 = t;
  } else {
    float omega = std::acos(cosom);
    float sinom = std::sin(omega);
    k0 = std::sin((1 - t) * omega) / sinom;
    k1 = std::sin(t * omega) / sinom;
  }
  Quaternion r{a.x * k0 + b.x * k1, a.y * k0 + b.y * k1, a.z * k0 + b.z * k1, a.w * k0 + b.w * k1};
  float n = std::sqrt(Dot(r, r));
  return {r.x / n, r.y / n, r.z / n, r.w / n};
}

float Quaternion::Angle(const Quaternion& a, const Quaternion& b) {
  // The absolute value makes q and -q count as equal, and the cap keeps acos within its domain.
  float d = std::min(std::fabs(Dot(a, b)), 1.0f);
  return 2.0f * std::acos(d) * kRad2Deg;
}

Matrix4x4 Matrix4x4::TRS(Vector3 t, const Quaternion& q, Vector3 s) {
  Matrix4x4 r;
  // Each column is a rotated axis times its scale, so a point is scaled first, then rotated, then
  // moved.
  Vector3 cx = q * Vector3{1, 0, 0} * s.x;
  Vector3 cy = q * Vector3{0, 1, 0} * s.y;
  Vector3 cz = q * Vector3{0, 0, 1} * s.z;
  r.m[0] = cx.x, r.m[1] = cx.y, r.m[2] = cx.z, r.m[3] = 0;
  r.m[4] = cy.x, r.m[5] = cy.y, r.m[6] = cy.z, r.m[7] = 0;
  r.m[8] = cz.x, r.m[9] = cz.y, r.m[10] = cz.z, r.m[11] = 0;
  r.m[12] = t.x, r.m[13] = t.y, r.m[14] = t.z, r.m[15] = 1;
  return r;
}

Matrix4x4 Matrix4x4::operator*(const Matrix4x4& o) const {
  Matrix4x4 r;
  for (int c = 0; c < 4; ++c)
    for (int row = 0; row < 4; ++row) {
      float sum = 0;
      for (int k = 0; k < 4; ++k) sum += At(row, k) * o.At(k, c);
      r.At(row, c) = sum;
    }
  return r;
}

Vector3 Matrix4x4::MultiplyPoint(Vector3 p) const {
  return {m[0] * p.x + m[4] * p.y + m[8] * p.z + m[12], m[1] * p.x + m[5] * p.y + m[9] * p.z + m[13],
          m[2] * p.x + m[6] * p.y + m[10] * p.z + m[14]};
}

// Leaves out the translation column, so it suits directions and offsets; Inverse depends on this.
Vector3 Matrix4x4::MultiplyVector(Vector3 v) const {
  return {m[0] * v.x + m[4] * v.y + m[8] * v.z, m[1] * v.x + m[5] * v.y + m[9] * v.z,
          m[2] * v.x + m[6] * v.y + m[10] * v.z};
}

Matrix4x4 Matrix4x4::Inverse() const {
  // Affine inverse: invert the 3x3 part, then the translation.
  const float a = At(0, 0), b = At(0, 1), c = At(0, 2);
  const float d = At(1, 0), e = At(1, 1), f = At(1, 2);
  const float g = At(2, 0), h = At(2, 1), i = At(2, 2);
  float det = a * (e * i - f * h) - b * (d * i - f * g) + c * (d * h - e * g);
  Matrix4x4 r;
  // A matrix that flattens space, such as one with a zero scale, has no inverse; the caller gets
  // the identity.
  if (std::fabs(det) < 1e-20f) return r;
  float inv = 1.0f / det;
  r.At(0, 0) = (e * i - f * h) * inv;
  r.At(0, 1) = (c * h - b * i) * inv;
  r.At(0, 2) = (b * f - c * e) * inv;
  r.At(1, 0) = (f * g - d * i) * inv;
  r.At(1, 1) = (a * i - c * g) * inv;
  r.At(1, 2) = (c * d - a * f) * inv;
  r.At(2, 0) = (d * h - e * g) * inv;
  r.At(2, 1) = (b * g - a * h) * inv;
  r.At(2, 2) = (a * e - b * d) * inv;
  Vector3 t{At(0, 3), At(1, 3), At(2, 3)};
  // Undoing p' = Rp + t needs -R⁻¹t. With scale 2 and a move of 10 on x, the inverse has scale 0.5
  // and a move of -5.
  Vector3 nt = r.MultiplyVector(t);
  r.At(0, 3) = -nt.x;
  r.At(1, 3) = -nt.y;
  r.At(2, 3) = -nt.z;
  return r;
}
