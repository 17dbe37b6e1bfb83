#pragma once
// Where a UI element sits in its parent's rectangle, as the engines do it: anchors pick a point or
// an area of the parent (0..1, y up from its bottom edge), sizeDelta adds to the anchored area,
// the pivot (0..1 of the element) is the point that lands on the anchor point plus
// anchoredPosition. Units are canvas units (reference pixels).
//
// The Transform stays the truth for where things are: laying out writes the pivot's place into the
// object's local position (x, y), so world positions, position tweens and re-parenting all work
// on UI objects. A move made through the Transform is kept and read back as a new
// anchoredPosition; when the parent's rectangle changes, the element keeps its anchoredPosition.
// Local scale and rotation apply about the pivot. Layout runs whenever it is asked for: a hit
// test, a frame drawn, or any of the queries below. (Anchors changed by code take effect at the
// next layout; a move through the Transform made before that counts from the old anchors.)

#include "platform/math/Vector.hpp"
#include "platform/runtime/Component.hpp"

template <typename T>
class TypeBuilder;

// A rectangle in an element's local space: y up, relative to the element's pivot.
struct UiRect {
  float x = 0, y = 0, width = 0, height = 0;  // (x, y) is the bottom-left corner
  Vector2 min() const { return {x, y}; }
  Vector2 max() const { return {x + width, y + height}; }
  Vector2 size() const { return {width, height}; }
  Vector2 PointAt(Vector2 normalized) const {
    return {x + width * normalized.x, y + height * normalized.y};
  }
  bool Contains(Vector2 p) const {
    return p.x >= x && p.x <= x + width && p.y >= y && p.y <= y + height;
  }
  bool operator==(const UiRect&) const = default;
};

class RectTransform final : public Component {
 public:
  Vector2 anchorMin{0.5f, 0.5f};
  Vector2 anchorMax{0.5f, 0.5f};
  Vector2 pivot{0.5f, 0.5f};
  Vector2 sizeDelta{100, 100};

  // The pivot's offset from the anchor point; follows moves made through the Transform.
  Vector2 anchoredPosition() const;
  void SetAnchoredPosition(Vector2 position);

  // The element's rectangle in its local space, laid out in its parent's now. Outside a canvas:
  // the rectangle of sizeDelta around the pivot.
  UiRect rect() const;
  // The corners of the rectangle on the screen (pixels, origin top-left): bottom-left, top-left,
  // top-right, bottom-right. All zero outside a canvas.
  void GetScreenCorners(Vector2 (&corners)[4]) const;

  // Places the pivot in the parent's rectangle and gives the element's own rectangle; the layout
  // calls it top-down every time it is asked.
  UiRect Arrange(const UiRect& parentRect) const;
  // The size of its rectangle in a parent's.
  Vector2 RectSize(const UiRect& parentRect) const;

  static void Reflect(TypeBuilder<RectTransform>& t);

 protected:
  void Awake() override;

 private:
  Vector2 AnchorPoint(const UiRect& parentRect) const;

  // What the last Arrange wrote, to tell its own placement from moves made by others.
  mutable Vector2 anchoredPosition_;
  mutable bool placed_ = false;
  mutable Vector2 placedLocal_;
  mutable Vector2 placedAnchor_;
  mutable const Transform* placedParent_ = nullptr;
};
