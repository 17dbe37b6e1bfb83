/*
 * Defines plain float value types that are passed and returned by value, with the short operations
 * inline and the longer ones declared for a source file. Vector2 and Vector3 carry the arithmetic
 * that the rotations and matrices build on. Quaternion holds a rotation, and Matrix4x4 combines
 * rotation, scale and translation. Default values are meaningful: zero vectors, opaque white, no
 * rotation and the identity matrix.
 */
#pragma once
// Small value types of the world: points, colours, rotations and transforms.

#include <algorithm>
#include <cmath>

constexpr float kPi = 3.14159265358979323846f;
// The public angles are in degrees while the <cmath> functions take radians, so conversions go
// through these two factors.
constexpr float kDeg2Rad = kPi / 180.0f;
constexpr float kRad2Deg = 180.0f / kPi;

struct Vector2 {
  float x = 0, y = 0;
  constexpr Vector2() = default;
  constexpr Vector2(float x_, float y_) : x(x_), y(y_) {}
  constexpr Vector2 operator+(Vector2 o) const { return {x + o.x, y + o.y}; }
  constexpr Vector2 operator-(Vector2 o) const { return {x - o.x, y - o.y}; }
  constexpr Vector2 operator-() const { return {-x, -y}; }
  constexpr Vector2 operator*(float s) const { return {x * s, y * s}; }
  // There is no check for zero: dividing by it gives infinity or NaN in the components.
  constexpr Vector2 operator/(float s) const { return {x / s, y / s}; }
  Vector2& operator+=(Vector2 o) { return *this = *this + o; }
  Vector2& operator-=(Vector2 o) { return *this = *this - o; }
  // Compares the floats exactly, so values that differ only by rounding are unequal.
  constexpr bool operator==(const Vector2&) const = default;
  float Magnitude() const { return std::sqrt(x * x + y * y); }
  static float Dot(Vector2 a, Vector2 b) { return a.x * b.x + a.y * b.y; }
  static float Distance(Vector2 a, Vector2 b) { return (a - b).Magnitude(); }
  // t is not clamped: from 0 to 10, a t of 1.5 gives 15.
  static Vector2 Lerp(Vector2 a, Vector2 b, float t) { return a + (b - a) * t; }
};

struct Vector3 {
  float x = 0, y = 0, z = 0;
  constexpr Vector3() = default;
  constexpr Vector3(float x_, float y_, float z_ = 0) : x(x_), y(y_), z(z_) {}
  // Implicit, so a 2D point can be passed wherever a Vector3 is expected; it lands on z = 0.
  constexpr Vector3(Vector2 v) : x(v.x), y(v.y), z(0) {}  // NOLINT: implicit like the engines do
  // Explicit, because this direction drops z.
  constexpr explicit operator Vector2() const { return {x, y}; }
  constexpr Vector3 operator+(Vector3 o) const { return {x + o.x, y + o.y, z + o.z}; }
  constexpr Vector3 operator-(Vector3 o) const { return {x - o.x, y - o.y, z - o.z}; }
  constexpr Vector3 operator-() const { return {-x, -y, -z}; }
  constexpr Vector3 operator*(float s) const { return {x * s, y * s, z * s}; }
  constexpr Vector3 operator/(float s) const { return {x / s, y / s, z / s}; }
  Vector3& operator+=(Vector3 o) { return *this = *this + o; }
  Vector3& operator-=(Vector3 o) { return *this = *this - o; }
  constexpr bool operator==(const Vector3&) const = default;
  float Magnitude() const { return std::sqrt(x * x + y * y + z * z); }
  Vector3 Normalized() const {
    float m = Magnitude();
    // A vector too short to have a usable direction gives zero instead of a division by almost
    // nothing, so callers must not count on unit length.
    return m > 1e-12f ? *this / m : Vector3{};
  }
  static constexpr Vector3 One() { return {1, 1, 1}; }
  static float Dot(Vector3 a, Vector3 b) { return a.x * b.x + a.y * b.y + a.z * b.z; }
  // The order matters: X cross Y is +Z, and swapping the operands flips the sign.
  static Vector3 Cross(Vector3 a, Vector3 b) {
    return {a.y * b.z - a.z * b.y, a.z * b.x - a.x * b.z, a.x * b.y - a.y * b.x};
  }
  static Vector3 Scale(Vector3 a, Vector3 b) { return {a.x * b.x, a.y * b.y, a.z * b.z}; }
  static float Distance(Vector3 a, Vector3 b) { return (a - b).Magnitude(); }
  static Vector3 Lerp(Vector3 a, Vector3 b, float t) { return a + (b - a) * t; }
  // Works per component, so the result may equal neither input: (1, 5, 0) and (3, 2, 0) give (1,
  // 2, 0). Growing a box point by point needs this together with Max.
  static Vector3 Min(Vector3 a, Vector3 b) { return {std::min(a.x, b.x), std::min(a.y, b.y), std::min(a.z, b.z)}; }
  static Vector3 Max(Vector3 a, Vector3 b) { return {std::max(a.x, b.x), std::max(a.y, b.y), std::max(a.z, b.z)}; }
};

struct Color {
  float r = 1, g = 1, b = 1, a = 1;
  constexpr Color() = default;
  constexpr Color(float r_, float g_, float b_, float a_ = 1) : r(r_), g(g_), b(b_), a(a_) {}
  constexpr bool operator==(const Color&) const = default;
  // Blends the four channels independently, without weighting colour by alpha and without clamping
  // t.
  static Color Lerp(Color x, Color y, float t) {
    return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
            x.a + (y.a - x.a) * t};
  }
  static constexpr Color White() { return {1, 1, 1, 1}; }
  static constexpr Color Black() { return {0, 0, 0, 1}; }
  // Transparent black, not transparent white: halfway from White to Clear, the colour is mid-grey
  // at half alpha.
  static constexpr Color Clear() { return {0, 0, 0, 0}; }
};

// Rotations; Euler angles are in degrees, applied about Z, then X, then Y.
struct Quaternion {
  // w = 1 with a zero vector part is the rotation that changes nothing, so Identity can return a
  // default value.
  float x = 0, y = 0, z = 0, w = 1;
  static constexpr Quaternion Identity() { return {}; }
  static Quaternion Euler(Vector3 degrees);
  static Quaternion AngleAxis(float degrees, Vector3 axis);
  Vector3 EulerAngles() const;  // each angle in [0, 360)
  Quaternion operator*(const Quaternion& o) const;
  Vector3 operator*(Vector3 v) const;  // rotates v
  // Negating the vector part inverts a unit quaternion only; no division by the squared length is
  // done.
  Quaternion Inverse() const { return {-x, -y, -z, w}; }
  // For unit quaternions this is the cosine of half the angle between them, up to sign; Slerp and
  // Angle both build on it.
  static float Dot(const Quaternion& a, const Quaternion& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z + a.w * b.w;
  }
  // Always the short way round.
  static Quaternion Slerp(Quaternion a, Quaternion b, float t);
  static float Angle(const Quaternion& a, const Quaternion& b);  // degrees
};

// Column-major affine transform.
struct Matrix4x4 {
  // Starts as the identity, which Inverse returns unchanged when it cannot invert and whose bottom
  // row it keeps otherwise.
  float m[16] = {1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1, 0, 0, 0, 0, 1};
  static Matrix4x4 TRS(Vector3 t, const Quaternion& r, Vector3 s);
  Matrix4x4 operator*(const Matrix4x4& o) const;
  // Treats the point as having a fourth component of 1, so the translation applies; the bottom row
  // is not read.
  Vector3 MultiplyPoint(Vector3 p) const;
  Vector3 MultiplyVector(Vector3 v) const;
  Matrix4x4 Inverse() const;
  // Columns lie one after another in memory, so the translation is in column 3: At(0, 3) is m[12].
  float At(int row, int col) const { return m[col * 4 + row]; }
  float& At(int row, int col) { return m[col * 4 + row]; }
};

// Wraps an angle in degrees to [0, 360).
float WrapDegrees(float degrees);
