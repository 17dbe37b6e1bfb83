#pragma once
// A UI picture: a sprite stretched over the element's rectangle (or fitted inside it, keeping its
// proportions), tinted by the colour; without a sprite a plain rectangle of the colour.

#include <memory>

#include "platform/render/Sprite.hpp"
#include "platform/ui/Graphic.hpp"

template <typename T>
class TypeBuilder;

class Image : public Graphic {
 public:
  std::shared_ptr<const Sprite> sprite;  // none: a plain colour rectangle
  // Fits the sprite inside the rectangle; the pivot decides where the spare room goes.
  bool preserveAspect = false;

  void Draw(Rasterizer& target, const UiElement& element) const override;

  static void Reflect(TypeBuilder<Image>& t);
};
