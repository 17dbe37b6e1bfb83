/*
 * Turns anchors, pivot and sizeDelta into a local position and a rectangle, while accepting moves
 * made through the Transform. Arrange remembers what it last wrote, so a different position or
 * parent on the next call is taken as an outside move and folded into anchoredPosition_. The
 * queries go through UiLayout::Locate first, so they answer from the current layout.
 */
#include "platform/ui/RectTransform.hpp"

#include "platform/content/Reflect.hpp"
#include "platform/ui/UiLayout.hpp"

namespace {

Vector2 Planar(Vector3 v) { return {v.x, v.y}; }

}  // namespace

// Anchors 0 and 1 with a sizeDelta of -20 in a parent 200 wide give a width of 180.
Vector2 RectTransform::RectSize(const UiRect& parentRect) const {
  return {(anchorMax.x - anchorMin.x) * parentRect.width + sizeDelta.x,
          (anchorMax.y - anchorMin.y) * parentRect.height + sizeDelta.y};
}

// The pivot also picks the point between spread anchors: anchors 0 and 1 with pivot 0.25 in a
// parent from -100 to 100 give -50.
Vector2 RectTransform::AnchorPoint(const UiRect& parentRect) const {
  Vector2 low = parentRect.PointAt(anchorMin), high = parentRect.PointAt(anchorMax);
  return {low.x + (high.x - low.x) * pivot.x, low.y + (high.y - low.y) * pivot.y};
}

UiRect RectTransform::Arrange(const UiRect& parentRect) const {
  Transform& t = transform();
  Vector3 local = t.localPosition();
  Vector2 anchor = AnchorPoint(parentRect);
  // On the first layout placed_ is false, so the existing local position is not mistaken for a
  // move.
  if (placed_ && (Planar(local) != placedLocal_ || t.parent() != placedParent_)) {
    // Moved by someone else: keep the move. After a re-parent the old anchor means nothing.
    anchoredPosition_ = Planar(local) - (t.parent() == placedParent_ ? placedAnchor_ : anchor);
  }
  Vector2 place = anchor + anchoredPosition_;
  if (place != Planar(local)) t.SetLocalPosition({place.x, place.y, local.z});
  placed_ = true;
  placedLocal_ = place;
  placedAnchor_ = anchor;
  placedParent_ = t.parent();
  Vector2 size = RectSize(parentRect);
  // The pivot is local 0, so a width of 100 with pivot 0.5 starts at -50.
  return {-pivot.x * size.x, -pivot.y * size.y, size.x, size.y};
}

Vector2 RectTransform::anchoredPosition() const {
  UiLayout::Locate(gameObject());  // takes in a move made through the Transform
  return anchoredPosition_;
}

void RectTransform::SetAnchoredPosition(Vector2 position) {
  // Locating first absorbs any pending outside move and refreshes placedAnchor_; done after the
  // assignment, it could overwrite the new position.
  bool inCanvas = UiLayout::Locate(gameObject()).has_value();
  anchoredPosition_ = position;
  if (!inCanvas) return;
  Vector3 local = transform().localPosition();
  // Recorded together with the Transform write, so the next Arrange does not see it as an outside
  // move.
  placedLocal_ = placedAnchor_ + position;
  transform().SetLocalPosition({placedLocal_.x, placedLocal_.y, local.z});
}

UiRect RectTransform::rect() const {
  if (auto placement = UiLayout::Locate(gameObject())) return placement->rect;
  return {-pivot.x * sizeDelta.x, -pivot.y * sizeDelta.y, sizeDelta.x, sizeDelta.y};
}

void RectTransform::GetScreenCorners(Vector2 (&corners)[4]) const {
  if (auto placement = UiLayout::Locate(gameObject()))
    placement->Corners(corners);
  else
    for (Vector2& c : corners) c = {};
}

void RectTransform::Awake() {
  // Placed at once, so that a position set right after creating the object is a move to keep.
  UiLayout::Locate(gameObject());
}

void RectTransform::Reflect(TypeBuilder<RectTransform>& t) {
  t.Field("anchorMin", &RectTransform::anchorMin)
      .Field("anchorMax", &RectTransform::anchorMax)
      .Field("pivot", &RectTransform::pivot)
      .Field("anchoredPosition", &RectTransform::anchoredPosition_)
      .Field("sizeDelta", &RectTransform::sizeDelta);
}

REGISTER_COMPONENT(RectTransform)
