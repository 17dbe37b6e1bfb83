#pragma once
// A popup's open and close motion: its panel (the first child) pops in and shrinks away, the
// backdrop fades; or, with slideToEdges, its pieces (the children, or the object itself without
// isChild) slide out past the screen edge each is anchored to while the popup's CanvasGroup fades,
// and slide back in; or authored tweens by id.
#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/Component.hpp"
#include "platform/tween/Ease.hpp"
#include "platform/tween/Tween.hpp"
#include "platform/ui/RectTransform.hpp"

template <typename T>
class TypeBuilder;

class UIAnimation : public Behaviour {
 public:
  bool isChild = true;
  float durationShow = 0.5f;
  float durationHide = 0.25f;
  std::string showKey;
  std::string hideKey;
  bool slideToEdges = false;

  void Show(std::function<void()> callback = {});
  void Hide(std::function<void()> callback = {});

  static void Reflect(TypeBuilder<UIAnimation>& t);

 private:
  // The panel (first live child), or the object itself; null (after one error line) when the
  // panel is missing.
  Transform* Animated();
  void Run(Transform* animated, float from, float to, float duration, Ease ease,
           float backdropAlpha, std::function<void()> callback);
  // Slides the pieces to `out` (0 at rest, 1 past their edge) and fades the group to 1 - out.
  void Slide(float out, float duration, Ease ease, std::function<void()> callback);
  void StopRunning();

  // A piece that slides, where it rests, and how far it goes to leave the screen (up is +).
  struct Piece {
    Ref<RectTransform> rect;
    Vector2 rest;
    float away;
  };
  const std::vector<Piece>& Pieces();

  Tween motion_;  // the panel's scale, or the wait for the authored tweens or the slide
  Tween fade_;    // the backdrop's fade, or the group's
  std::vector<Tween> slides_;
  std::vector<Piece> pieces_;
  bool piecesFound_ = false;
};
