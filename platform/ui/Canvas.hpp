#pragma once
// A screen-space canvas: the root of a UI drawn over the world. Its rectangle is the screen,
// measured in canvas units: the reference resolution scaled to the screen size, as screenMatchMode
// says:
// - MatchWidthOrHeight: matching its width (0), its height (1) or a blend of both in log space
//   (0.5: a screen twice as wide and half as tall as the reference keeps the scale 1);
// - Expand: matching the width on a screen narrower than the reference's shape and the height on
//   a wider one, so the canvas is never smaller than the reference either way and a layout made
//   for the reference holds on every shape (the extra room goes to the stretched parts);
// - Shrink: the other way round, so the canvas is never larger than the reference.
//
// A canvas places its own Transform so that UI world positions are screen pixels with y up from
// the bottom-left corner, as in the engines: x = screen x, y = screen height - screen y. Canvases
// draw and take hits by sortingOrder (higher on top), equal orders by creation (later on top). A
// canvas under another canvas is laid out as an ordinary element of the outer one.

#include "platform/math/Vector.hpp"
#include "platform/runtime/Component.hpp"
#include "platform/ui/RectTransform.hpp"

template <typename T>
class TypeBuilder;

// Authored by name.
enum class ScreenMatchMode { MatchWidthOrHeight, Expand, Shrink };

class Canvas final : public Behaviour {
 public:
  Vector2 referenceResolution{1080, 1920};
  ScreenMatchMode screenMatchMode = ScreenMatchMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.5f;
  int sortingOrder = 0;

  // Screen pixels per canvas unit for a screen of this size.
  float ScaleFactorFor(int screenWidth, int screenHeight) const;
  // For the current screen.
  float scaleFactor() const;
  // Whether no canvas is above this one.
  bool isRootCanvas() const;

  // Places the Transform for the screen and gives the canvas rectangle (centred on its origin).
  UiRect Arrange(int screenWidth, int screenHeight) const;

  static void Reflect(TypeBuilder<Canvas>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;
};

// A UI world point (see above) for a screen point, and back.
Vector3 ScreenToUiWorld(Vector2 screen);
Vector2 UiWorldToScreen(Vector3 world);
