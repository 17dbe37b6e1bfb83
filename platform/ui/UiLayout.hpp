#pragma once
// The UI as the hit test and the drawing see it: every enabled root canvas in sorting order, and
// under each what it draws (graphics, UI skeletons) in hierarchy order (a parent before its
// children, earlier siblings before later ones: what comes later draws on top). Each element
// carries its rectangle, where that lands on the screen, the opacity of the canvas groups above
// it, whether raycasts reach it and the clip of the rect masks above it.
//
// Layout is recomputed whenever it is asked for, so a popup opened by a click is seen by the next
// hit test in the same frame; that costs under 10 microseconds for a HUD of 50 elements
// (bench/UiBench.cpp), and the game asks only in frames in which the finger went down.

#include <optional>
#include <vector>

#include "platform/math/Vector.hpp"
#include "platform/runtime/Object.hpp"
#include "platform/ui/RectTransform.hpp"

class Canvas;
class GameObject;
class Graphic;
class UiDrawable;

// From an element's local space (y up) to screen pixels (y down):
// screen = (a x + c y + tx, b x + d y + ty).
struct UiAffine {
  float a = 1, b = 0, c = 0, d = 1, tx = 0, ty = 0;
  Vector2 Apply(Vector2 p) const { return {a * p.x + c * p.y + tx, b * p.x + d * p.y + ty}; }
  // The local point for a screen point; null when the element is squashed flat (scale 0).
  std::optional<Vector2> Invert(Vector2 screen) const;
  // No rotation or skew: the rectangle stays an upright rectangle on screen.
  bool Upright() const { return b == 0 && c == 0; }
  // The same mapping for points with a z (which it keeps).
  Matrix4x4 ToMatrix() const;
};

// An axis-aligned screen area that clips drawing and hits.
struct UiClip {
  float x0 = 0, y0 = 0, x1 = 0, y1 = 0;
  bool Contains(Vector2 p) const { return p.x >= x0 && p.x < x1 && p.y >= y0 && p.y < y1; }
  UiClip Intersect(const UiClip& o) const;
};

// A node's rectangle and its place on the screen.
struct UiPlacement {
  UiRect rect;
  UiAffine toScreen;
  float canvasScale = 1;  // screen pixels per canvas unit of its canvas
  // Bottom-left, top-left, top-right, bottom-right on the screen.
  void Corners(Vector2 (&out)[4]) const;
  // The screen area the rectangle covers (its bounding box when rotated).
  UiClip ScreenBounds() const;
};

struct UiElement {
  const UiDrawable* drawable = nullptr;  // valid during the current frame
  Graphic* graphic = nullptr;            // the drawable when it is a Graphic; null otherwise
  UiPlacement placement;
  float opacity = 1;           // the product of the canvas groups' alpha above it
  bool blocksRaycasts = true;  // no canvas group above turns raycasts off
  std::optional<UiClip> clip;
  // Whether the hit test finds it at a screen point: a graphic that is a raycast target, reached,
  // and the point inside its rectangle and its clip.
  bool Hits(Vector2 screen) const;
};

class UiLayout {
 public:
  // Lays out every canvas for the current screen and lists what it draws in drawing order. The
  // list is rebuilt by the next call.
  const std::vector<UiElement>& Build();

  // Lays out the chain from the node's root canvas down to the node; null outside a canvas.
  static std::optional<UiPlacement> Locate(const GameObject& node);

  // Canvases add themselves while enabled.
  void Add(Canvas& canvas);
  void Remove(Canvas& canvas);

 private:
  struct Walk;
  std::vector<Ref<Canvas>> canvases_;
  std::vector<Canvas*> sorted_;
  std::vector<UiElement> elements_;
};
