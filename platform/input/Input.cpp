/*
 * Translates key names to codes and back, and turns queued pointer and key events into state that
 * holds for one frame. The Queue methods only append, so readers see no change until Sample
 * replays the queue in order. Sample rebuilds the down and up edges from nothing and carries the
 * held state over from the frame before. The static Input methods read the result from the ambient
 * InputState.
 */
#include "platform/input/Input.hpp"

#include <algorithm>
#include <array>
#include <cctype>
#include <utility>

#include "platform/runtime/Ambient.hpp"

namespace {

// Rows stand in enum order, because KeyCodeName uses the key's number as the index here: Backspace
// is 3 and sits in row 3.
const std::array<std::pair<const char*, KeyCode>, 5> kNamedKeys{{
    {"escape", KeyCode::Escape},
    {"return", KeyCode::Return},
    {"space", KeyCode::Space},
    {"backspace", KeyCode::Backspace},
    {"tab", KeyCode::Tab},
}};

std::string Lower(std::string_view s) {
  std::string out(s);
  std::transform(out.begin(), out.end(), out.begin(), [](unsigned char c) { return std::tolower(c); });
  return out;
}

}  // namespace

std::optional<KeyCode> KeyCodeFromName(std::string_view name) {
  std::string n = Lower(name);
  if (n == "esc") return KeyCode::Escape;
  if (n == "enter") return KeyCode::Return;
  for (auto& [text, key] : kNamedKeys)
    if (n == text) return key;
  if (n.size() == 1 && n[0] >= 'a' && n[0] <= 'z')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (n[0] - 'a'));
  // Cuts "alpha7" down to "7", so the digit test below serves both spellings.
  if (n.size() == 6 && n.rfind("alpha", 0) == 0 && std::isdigit(static_cast<unsigned char>(n[5])))
    n = n.substr(5);
  if (n.size() == 1 && n[0] >= '0' && n[0] <= '9')
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (n[0] - '0'));
  // A lone "f" has already returned as the letter. "f0" and "f05" fail on the leading zero, and
  // the length limit keeps stoi in range; "f13" gets through here but fails the limit of 12.
  if (n.size() >= 2 && n.size() <= 3 && n[0] == 'f' && n[1] != '0' &&
      std::all_of(n.begin() + 1, n.end(), [](unsigned char c) { return std::isdigit(c); })) {
    int f = std::stoi(n.substr(1));
    if (f <= 12) return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + f - 1);
  }
  return std::nullopt;
}

std::string KeyCodeName(KeyCode key) {
  int k = static_cast<int>(key);
  if (key >= KeyCode::A && key <= KeyCode::Z)
    return std::string(1, static_cast<char>('A' + (k - static_cast<int>(KeyCode::A))));
  // Ranges are tested from the highest down, so a lower bound is enough: F5 is 45 and F1 is 41,
  // which gives 5.
  if (key >= KeyCode::F1) return std::string(1, 'F').append(std::to_string(k - static_cast<int>(KeyCode::F1) + 1));
  if (key >= KeyCode::Alpha0)
    return "Alpha" + std::to_string(k - static_cast<int>(KeyCode::Alpha0));
  std::string name = kNamedKeys[static_cast<size_t>(k)].first;
  name[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(name[0])));
  return name;
}

using Kind = InputEvent::Kind;

void InputState::QueuePointerDown(Vector2 screen) { queue_.push_back({Kind::Down, screen, {}}); }
void InputState::QueuePointerMove(Vector2 screen) { queue_.push_back({Kind::Move, screen, {}}); }
void InputState::QueuePointerUp() { queue_.push_back({Kind::Up, position_, {}}); }
void InputState::QueueKey(KeyCode key, bool down) {
  queue_.push_back({down ? Kind::KeyDown : Kind::KeyUp, {}, key});
}

void InputState::Sample() {
  // Edges last one frame, so they are cleared even when nothing was queued; held flags and the
  // position stay.
  pointerDown_ = pointerUp_ = false;
  keysDown_.clear();
  keysUp_.clear();
  for (auto& e : queue_) {
    switch (e.kind) {
      case Kind::Down:
        position_ = e.position;
        if (!pointerHeld_) pointerDown_ = true;
        pointerHeld_ = true;
        break;
      case Kind::Move:
        position_ = e.position;
        break;
      case Kind::Up:
        if (pointerHeld_) pointerUp_ = true;
        pointerHeld_ = false;
        break;
      case Kind::KeyDown:
        // The check must come before the insert, or a fresh press would look like a repeat of a
        // held key.
        if (!keysHeld_.count(e.key)) keysDown_.insert(e.key);
        keysHeld_.insert(e.key);
        break;
      case Kind::KeyUp:
        // erase returns 0 for a key that was not held, so a stray release makes no up edge.
        if (keysHeld_.erase(e.key)) keysUp_.insert(e.key);
        break;
    }
  }
  // The swap keeps this frame's events for sampled(), and the clear then drops those of the frame
  // before.
  sampled_.swap(queue_);
  queue_.clear();
}

namespace {
InputState& Now() { return Ambient<InputState>::Get(); }
}  // namespace

bool Input::GetMouseButtonDown(int button) { return button == 0 && Now().pointerDown(); }
bool Input::GetMouseButton(int button) { return button == 0 && Now().pointerHeld(); }
bool Input::GetMouseButtonUp(int button) { return button == 0 && Now().pointerUp(); }
Vector3 Input::mousePosition() { return Vector3(Now().pointerPosition()); }
bool Input::GetKeyDown(KeyCode key) { return Now().keyDown(key); }
bool Input::GetKey(KeyCode key) { return Now().keyHeld(key); }
bool Input::GetKeyUp(KeyCode key) { return Now().keyUp(key); }
bool Input::multiTouchEnabled() { return Now().multiTouchEnabled(); }
void Input::SetMultiTouchEnabled(bool on) { Now().SetMultiTouchEnabled(on); }
