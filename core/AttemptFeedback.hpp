#pragma once
// What the player sees of a move, whether or not the device has a vibration motor: a refused
// object flashes red and shakes, a refused drop wobbles on its way home, a refused swipe nudges
// the way it went and springs back, a pressed or accepted object pops, and a judged stroke fades
// out (red when wrong) instead of vanishing. The motions are laid over the object's own local
// position, rotation, scale and colours each frame; whatever else sets them meanwhile wins.
#include <vector>

#include "core/TransformOverlay.hpp"
#include "platform/math/Vector.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/runtime/Component.hpp"

class LineRenderer;
template <typename T>
class TypeBuilder;

class AttemptFeedback : public Behaviour {
 public:
  enum class Motion { None, Pop, Shake, Wobble, Nudge };

  // A wrong move on `target`: red flash and a short shake.
  static void Refuse(GameObject& target);
  // A refused drop: `target` is already home; it is seen travelling back from `from`, wobbling.
  static void ReturnHome(GameObject& target, Vector3 from);
  // A swipe the way `direction` that the object refuses: a short push that springs back.
  static void Nudge(GameObject& target, Vector2 direction);
  // A press or a right move: a short scale pop.
  static void Pop(GameObject& target);
  // Ends what `target` is showing at once, leaving it exactly as it would be without it (before
  // a mechanic reads or stores where the object is).
  static void Settle(GameObject& target);
  // A copy of the stroke's points that fades out on its own, red when `wrong`; the stroke itself
  // can be emptied at once.
  static void FadeStroke(const LineRenderer& stroke, bool wrong);

  Motion motion() const { return motion_; }

  static void Reflect(TypeBuilder<AttemptFeedback>& t);

 protected:
  void LateUpdate() override;
  void OnDisable() override;

 private:
  static AttemptFeedback& On(GameObject& target);
  void Begin(Motion motion, bool red, Vector3 travel);
  // Lays the look of `elapsed_` over the object, replacing what the last frame laid.
  void Apply();
  void Restore();

  // The sprites' own colours and what the reaction last left on them, adopted like the motion.
  struct Tint {
    Ref<SpriteRenderer> sprite;
    Color own, left;
  };

  Motion motion_ = Motion::None;
  float elapsed_ = 0, duration_ = 0;
  bool red_ = false;
  Vector3 travel_;  // the wobble's start or the nudge's direction, in world units
  TransformOverlay motionLaid_;
  std::vector<Tint> tints_;
};
