#pragma once
// What a tween animates, flattened to up to eight floats: a float, a vector, a colour, a rotation
// (as a quaternion) or a pair of colours. Rotations are slerped, the short way round; every other
// value is lerped float by float.

#include <concepts>

#include "platform/math/Vector.hpp"

struct TweenValue {
  float v[8] = {};
};

// A type a value tween can animate, and how it maps to floats.
template <typename T>
struct TweenTraits;

// Traits of a value that is lerped; rotations say otherwise.
struct LerpedValue {
  static constexpr bool kSpherical = false;
};

template <>
struct TweenTraits<float> : LerpedValue {
  static constexpr int kSize = 1;
  static TweenValue Pack(float f) { return {{f}}; }
  static float Unpack(const TweenValue& t) { return t.v[0]; }
};
template <>
struct TweenTraits<Vector2> : LerpedValue {
  static constexpr int kSize = 2;
  static TweenValue Pack(Vector2 p) { return {{p.x, p.y}}; }
  static Vector2 Unpack(const TweenValue& t) { return {t.v[0], t.v[1]}; }
};
template <>
struct TweenTraits<Vector3> : LerpedValue {
  static constexpr int kSize = 3;
  static TweenValue Pack(Vector3 p) { return {{p.x, p.y, p.z}}; }
  static Vector3 Unpack(const TweenValue& t) { return {t.v[0], t.v[1], t.v[2]}; }
};
template <>
struct TweenTraits<Color> : LerpedValue {
  static constexpr int kSize = 4;
  static TweenValue Pack(Color c) { return {{c.r, c.g, c.b, c.a}}; }
  static Color Unpack(const TweenValue& t) { return {t.v[0], t.v[1], t.v[2], t.v[3]}; }
};
template <>
struct TweenTraits<Quaternion> {
  static constexpr int kSize = 4;
  static constexpr bool kSpherical = true;
  static TweenValue Pack(Quaternion q) { return {{q.x, q.y, q.z, q.w}}; }
  static Quaternion Unpack(const TweenValue& t) { return {t.v[0], t.v[1], t.v[2], t.v[3]}; }
};

// The two colours at the ends of a line.
struct ColorPair {
  Color start, end;
};
template <>
struct TweenTraits<ColorPair> : LerpedValue {
  static constexpr int kSize = 8;
  static TweenValue Pack(ColorPair c) {
    return {{c.start.r, c.start.g, c.start.b, c.start.a, c.end.r, c.end.g, c.end.b, c.end.a}};
  }
  static ColorPair Unpack(const TweenValue& t) {
    return {{t.v[0], t.v[1], t.v[2], t.v[3]}, {t.v[4], t.v[5], t.v[6], t.v[7]}};
  }
};

template <typename T>
concept Tweenable = requires(T value, const TweenValue& packed) {
  { TweenTraits<T>::Pack(value) } -> std::same_as<TweenValue>;
  { TweenTraits<T>::Unpack(packed) } -> std::same_as<T>;
};
