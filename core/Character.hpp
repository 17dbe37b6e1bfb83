#pragma once
// A character of a level, built of parts under its root: `body` (everything that breathes), and
// under it `eyes` and `mouth`. Idle, the eyes blink now and then and the body breathes; a right
// move of the level shows the happy mouth with a small hop, a wrong one the puzzled mouth with a
// tilt of the head, and the win keeps the happy mouth on until the level goes. The motion is laid
// over the parts' own transforms, so tweens and drags of them are kept.
#include <memory>
#include <string>

#include "core/TransformOverlay.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/runtime/Component.hpp"
#include "platform/tween/Tween.hpp"

class Camera;
class SpriteRenderer;
template <typename T>
class TypeBuilder;

class Character : public Behaviour {
 public:
  // Object paths from the character's root; `mouth` carries the neutral mouth's sprite.
  std::string body = "body", eyes = "body/eyes", mouth = "body/mouth";
  // The expressions, drawn the size and centre of the neutral mouth; a missing one keeps it.
  std::shared_ptr<const Sprite> happy, puzzled, surprised;

  // What the level's moves show: a right one, a wrong one, the win.
  void Cheer();
  void Puzzle();
  void Win();
  // For authored events: a short surprised look, with no motion.
  void Surprise();
  // The reaction on every character of `level`'s tree.
  static void AllIn(GameObject& level, void (Character::*reaction)());

  static void Reflect(TypeBuilder<Character>& t);

 protected:
  void Start() override;
  void OnEnable() override;
  void LateUpdate() override;
  void OnDisable() override;

 private:
  enum class Mood { Neutral, Happy, Puzzled, Surprised };

  void Complain(const char* field, const std::string& problem);
  GameObject* Part(const char* field, const std::string& path);
  void StartIdle();
  void BlinkAfter(float seconds);
  void Hop();
  // Shows `mood` for `seconds`, for good when 0.
  void Show(Mood mood, float seconds);
  const std::shared_ptr<const Sprite>& MouthOf(Mood mood) const;
  // Lays the idle and the reaction over the parts, replacing what the last frame laid.
  void Apply();
  // The share the body has grown breathing in, in whole pixels of the screen.
  float BreathGrowth();

  Ref<GameObject> body_, eyes_;
  Ref<SpriteRenderer> mouth_;
  Ref<Camera> camera_;  // that shows it: found once, not looked for every frame
  std::shared_ptr<const Sprite> neutral_, shown_;
  Mood mood_ = Mood::Neutral;
  bool won_ = false;
  float footDrop_ = 0;  // from the body's origin down to its feet, in its parent's units
  float height_ = 0;    // of the body's picture at rest, in world units
  // The shares of the way the tweens have gone: 1 is breathed in, eyes shut, up, tilted.
  float breath_ = 0, shut_ = 0, hop_ = 0, tilt_ = 0;
  Tween breathing_;
  Sequence blinking_, moodShown_, reaction_;
  TransformOverlay bodyLaid_, eyesLaid_;
};
