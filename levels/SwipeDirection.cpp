/*
 * Names swipe directions, turns them into unit vectors, and classifies a whole press-to-release
 * movement on its own. Swipe() has to run every frame, because the press and the release are each
 * seen only in their own frame and the start point is kept in shared state between them.
 */
#include "levels/SwipeDirection.hpp"

#include "platform/engine/Engine.hpp"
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

SwipeManager::State& SwipeManager::Current() { return Engine::Current().moduleStates().Of<State>(); }

SwipeDirection SwipeManager::Swipe() {
  State& swipe = Current();
  Vector3 pointer = Input::mousePosition();
  if (Input::GetMouseButtonDown(0)) swipe.firstPressPos = {pointer.x, pointer.y};
  if (!Input::GetMouseButtonUp(0)) return SwipeDirection::None;
  swipe.secondPressPos = {pointer.x, pointer.y};
  Vector2 moved = swipe.secondPressPos - swipe.firstPressPos;
  // Screen y grows downward; the swipe is read with y up, as the world is.
  moved.y = -moved.y;
  // A tap without movement would divide by zero; it becomes the zero vector, which matches no test
  // below and ends as None.
  swipe.currentSwipe = moved.Magnitude() < 1e-5f ? Vector2{} : moved * (1 / moved.Magnitude());
  float x = swipe.currentSwipe.x, y = swipe.currentSwipe.y;
  // On a unit vector these limits accept about 30 degrees either side of an axis; a diagonal such
  // as (0.71, 0.71) falls between them and gives None.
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
