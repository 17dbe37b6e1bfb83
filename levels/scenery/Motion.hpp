#pragma once
// One-shot motions that authored events start on a level's objects, and a steady spin.
#include "platform/math/Vector.hpp"
#include "platform/runtime/Component.hpp"

template <typename T>
class TypeBuilder;

// Scale() goes to `to`, Rewind() back to `from`: tweened when isAnimation, else at once.
class ScaleFunction : public Behaviour {
 public:
  Vector3 from{1, 1, 1};
  Vector3 to{1, 1, 1};
  bool isAnimation = false;
  float duration = 0;
  float delay = 0;

  void Scale();
  void Rewind();

  static void Reflect(TypeBuilder<ScaleFunction>& t);

 private:
  void ScaleTo(Vector3 scale);
};

// Move() glides the object to `target` (world, z = 0).
class MoveFunction : public Behaviour {
 public:
  Vector2 target{};
  float duration = 0;

  void Move();

  static void Reflect(TypeBuilder<MoveFunction>& t);
};

// Fade(alpha) tweens the opacity of the object's sprite.
class FadeFunction : public Behaviour {
 public:
  float duration = 0.5f;

  void Fade(float alpha);

  static void Reflect(TypeBuilder<FadeFunction>& t);
};

// Spins about the vertical axis at 100 degrees a second, keeping the other angles it started with.
class Rotate : public Behaviour {
 public:
  static constexpr float kDegreesPerSecond = 100;
  Vector3 angle{};

  static void Reflect(TypeBuilder<Rotate>& t);

 protected:
  void Start() override;
  void Update() override;
};
