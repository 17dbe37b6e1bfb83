#pragma once
// An effect that plays once and removes itself (the find levels' star): it pops up from nothing
// to its scale, turns, fades every sprite of its tree out, and is destroyed after `duration`
// seconds of game time.
#include <vector>

#include "platform/render/SpriteRenderer.hpp"
#include "platform/runtime/Component.hpp"

template <typename T>
class TypeBuilder;

class OneShotEffect : public Behaviour {
 public:
  float duration = 0.8f;
  // Share of the duration spent popping up; the rest fades.
  float popShare = 0.3f;
  // Degrees per second about z.
  float spin = 90;

  static void Reflect(TypeBuilder<OneShotEffect>& t);

 protected:
  void Start() override;
  void Update() override;

 private:
  struct Faded {
    Ref<SpriteRenderer> sprite;
    float alpha;
  };
  std::vector<Faded> sprites_;
  Vector3 scale_;
  float elapsed_ = 0;
};
