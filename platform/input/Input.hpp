#pragma once
// The one finger (or the left mouse button) and the keys. A backend or a script queues events;
// the frame loop samples them once at the start of each frame. Screen positions are pixels with
// the origin at the top-left corner.

#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "platform/math/Vector.hpp"

enum class KeyCode {
  Escape, Return, Space, Backspace, Tab,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Alpha0, Alpha1, Alpha2, Alpha3, Alpha4, Alpha5, Alpha6, Alpha7, Alpha8, Alpha9,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
};

// "Escape", "C", "Alpha1", "F1", ... (case-insensitive); also "Esc" and single digits.
std::optional<KeyCode> KeyCodeFromName(std::string_view name);
std::string KeyCodeName(KeyCode key);

// One queued event; a pointer up carries the position the pointer had when it was queued.
struct InputEvent {
  enum class Kind { Down, Move, Up, KeyDown, KeyUp };
  Kind kind;
  Vector2 position;
  KeyCode key;
};

class InputState {
 public:
  void QueuePointerDown(Vector2 screen);
  void QueuePointerMove(Vector2 screen);
  void QueuePointerUp();
  void QueueKey(KeyCode key, bool down);

  // Applies what was queued since the last frame. A press and a release queued for the same frame
  // both show: down and up are true and the pointer is not held.
  void Sample();
  // The events the last Sample applied, in queueing order.
  const std::vector<InputEvent>& sampled() const { return sampled_; }

  bool pointerDown() const { return pointerDown_; }
  bool pointerUp() const { return pointerUp_; }
  bool pointerHeld() const { return pointerHeld_; }
  Vector2 pointerPosition() const { return position_; }
  bool keyDown(KeyCode k) const { return keysDown_.count(k) > 0; }
  bool keyUp(KeyCode k) const { return keysUp_.count(k) > 0; }
  bool keyHeld(KeyCode k) const { return keysHeld_.count(k) > 0; }
  bool multiTouchEnabled() const { return multiTouch_; }
  void SetMultiTouchEnabled(bool on) { multiTouch_ = on; }

 private:
  std::vector<InputEvent> queue_, sampled_;
  bool pointerDown_ = false, pointerUp_ = false, pointerHeld_ = false;
  Vector2 position_{};
  std::set<KeyCode> keysDown_, keysUp_, keysHeld_;
  bool multiTouch_ = true;
};

// The current engine's input, as game code reads it. Button 0 is the finger; others never press.
class Input {
 public:
  static bool GetMouseButtonDown(int button);
  static bool GetMouseButton(int button);
  static bool GetMouseButtonUp(int button);
  static Vector3 mousePosition();
  static bool GetKeyDown(KeyCode key);
  static bool GetKey(KeyCode key);
  static bool GetKeyUp(KeyCode key);
  static bool multiTouchEnabled();
  static void SetMultiTouchEnabled(bool on);
};
