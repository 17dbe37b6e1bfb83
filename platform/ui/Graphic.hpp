#pragma once
// A visible UI element (an image, a label): its colour, whether the hit test finds it, and how it
// draws itself into its rectangle. Anything that wants to be found by the hit test is a Graphic
// (an invisible touch area is an image with alpha 0).

#include "platform/math/Vector.hpp"
#include "platform/runtime/Component.hpp"
#include "platform/ui/UiDrawable.hpp"

template <typename T>
class TypeBuilder;

class Graphic : public Behaviour, public UiDrawable {
 public:
  Color color;
  bool raycastTarget = true;

  // What a button or toggle multiplies the colour by for its pressed look; not authored.
  Color stateTint = Color::White();

  static void Reflect(TypeBuilder<Graphic>& t);

 protected:
  // color * stateTint with the canvas groups' opacity.
  Color DrawColor(const UiElement& element) const;
};
