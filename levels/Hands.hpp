#pragma once
// The hands that level templates carry: one that shows a swipe (it glides along a direction or to
// a point, fades out, jumps back and glides again, and hides while the finger is on the screen),
// and one drawn in the UI that follows the finger, pressing while it is down.
#include <memory>

#include "levels/SwipeDirection.hpp"
#include "platform/render/Sprite.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/ui/Image.hpp"

template <typename T>
class TypeBuilder;

class HandSwipe : public Behaviour {
 public:
  static constexpr float kFade = 0.25f;

  SwipeDirection _swipeDirection = SwipeDirection::None;
  // World units of one glide.
  float range = 0;
  float duration = 0;
  Ref<SpriteRenderer> graphic;
  // Where every glide starts: the picture's place when the hand starts.
  Vector2 originPos{};
  // When set, the glide goes to this object instead of along the direction.
  Ref<GameObject> customPos;

  static void Reflect(TypeBuilder<HandSwipe>& t);

 protected:
  void Start() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Glide();
};

class FakeHand : public Behaviour {
 public:
  Ref<Image> image;
  std::shared_ptr<const Sprite> nonClick;
  std::shared_ptr<const Sprite> click;

  static void Reflect(TypeBuilder<FakeHand>& t);

 protected:
  void Update() override;
};
