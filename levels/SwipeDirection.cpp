/*
 * Names directions, maps them to vectors with y up, and classifies a whole press-to-release
 * movement. SwipeManager keeps its points in static state, so all callers share one swipe and
 * Swipe must run in the press frame as well as the release frame.
 */
#include "levels/SwipeDirection.hpp"

#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"

std::string_view SwipeDirectionName(SwipeDirection direction) {
  for (const auto& [name, value] : EnumNames<SwipeDirection>::values)
    if (value == direction) return name;
  return "None";
}

Vector2 SwipeEx::Direction(SwipeDirection direction) {
  switch (direction) {
    case SwipeDirection::Up: return {0, 1};
    case SwipeDirection::Down: return {0, -1};
    case SwipeDirection::Left: return {-1, 0};
    case SwipeDirection::Right: return {1, 0};
    case SwipeDirection::None: break;
  }
  return {0, 0};
}

SwipeDirection SwipeManager::Swipe() {
  Vector3 pointer = Input::mousePosition();
  if (Input::GetMouseButtonDown(0)) firstPressPos = {pointer.x, pointer.y};
  if (!Input::GetMouseButtonUp(0)) return SwipeDirection::None;
  secondPressPos = {pointer.x, pointer.y};
  Vector2 moved = secondPressPos - firstPressPos;
  // Screen y grows downward; the swipe is read with y up, as the world is.
  moved.y = -moved.y;
  // A movement too short to have a direction becomes the zero vector, which fails every test below
  // and gives None.
  currentSwipe = moved.Magnitude() < 1e-5f ? Vector2{} : moved * (1 / moved.Magnitude());
  float x = currentSwipe.x, y = currentSwipe.y;
  // On a unit vector, x within 0.5 means less than 30 degrees from vertical. Moving 30 right and
  // 100 up gives x of about 0.29, so Up; an exact diagonal has 0.71 on both axes and gives None.
  if (y > 0 && x > -0.5f && x < 0.5f) {
    Log::Info("up swipe");
    return SwipeDirection::Up;
  }
  if (y < 0 && x > -0.5f && x < 0.5f) {
    Log::Info("down swipe");
    return SwipeDirection::Down;
  }
  if (y > -0.5f && y < 0.5f && x < 0) {
    Log::Info("left swipe");
    return SwipeDirection::Left;
  }
  if (y > -0.5f && y < 0.5f && x > 0) {
    Log::Info("right swipe");
    return SwipeDirection::Right;
  }
  return SwipeDirection::None;
}
