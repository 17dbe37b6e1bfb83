#pragma once
// The four swipe directions and their unit vectors.
#include <cstdint>
#include <string_view>
#include <utility>

#include "platform/math/Vector.hpp"

enum class SwipeDirection : int32_t { None = 0, Up = 1, Down = 2, Left = 3, Right = 4 };

template <typename E>
struct EnumNames;

// Authored by name ("Left") or by value.
template <>
struct EnumNames<SwipeDirection> {
  static constexpr std::pair<std::string_view, SwipeDirection> values[] = {
      {"None", SwipeDirection::None}, {"Up", SwipeDirection::Up},
      {"Down", SwipeDirection::Down}, {"Left", SwipeDirection::Left},
      {"Right", SwipeDirection::Right},
  };
};

std::string_view SwipeDirectionName(SwipeDirection direction);

struct SwipeEx {
  // Up (0, 1), Down (0, -1), Left (-1, 0), Right (1, 0), None (0, 0).
  static Vector2 Direction(SwipeDirection direction);
};

// A stand-alone swipe classifier from press to release, by the direction of the whole movement.
struct SwipeManager {
  // Where the running engine's swipe began and ended, and its unit direction.
  struct State {
    Vector2 firstPressPos{};
    Vector2 secondPressPos{};
    Vector2 currentSwipe{};
  };
  static State& Current();

  // The direction in the frame of a release, None in every other frame.
  static SwipeDirection Swipe();
};
