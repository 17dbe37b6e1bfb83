#pragma once
// Anything the UI pass draws where the layout placed it, in hierarchy order: a Graphic, or a
// skeleton shown in the UI. Only graphics are found by the hit test.

class Rasterizer;
struct UiElement;

class UiDrawable {
 public:
  virtual ~UiDrawable() = default;

  // Draws the element where the layout placed it.
  virtual void Draw(Rasterizer& target, const UiElement& element) const = 0;
};
