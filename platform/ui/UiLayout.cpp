/*
 * Turns the registered canvases into one flat list of elements in drawing order. Build picks the
 * active root canvases, sorts them and walks each hierarchy from the top, handing rectangle, world
 * matrix, opacity, raycast flag and clip down from parent to child. Locate repeats only the
 * rectangle part for a single node, by first climbing to its outermost canvas. World space has y
 * up and the results have y down, so every placement goes through ToScreen.
 */
#include "platform/ui/UiLayout.hpp"

#include <algorithm>
#include <cmath>
#include <typeinfo>

#include "platform/runtime/Application.hpp"
#include "platform/runtime/GameObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/CanvasGroup.hpp"
#include "platform/ui/Graphic.hpp"
#include "platform/ui/RectMask.hpp"
#include "platform/ui/SafeArea.hpp"
#include "platform/ui/UiDrawable.hpp"

namespace {

// Only the x and y rows matter, and negating the y row does the flip. At a screen height of 1080,
// a world y of 100 gives ty = 980.
UiAffine ToScreen(const Matrix4x4& world, int screenHeight) {
  // UI world space is screen pixels with y up; the screen has y down.
  return {world.At(0, 0),  -world.At(1, 0), world.At(0, 1),
          -world.At(1, 1), world.At(0, 3),  static_cast<float>(screenHeight) - world.At(1, 3)};
}

// The parent's matrix times the child's local one. Most UI objects are not rotated: scaling the
// parent's axes is much cheaper than building a rotation.
Matrix4x4 ChildMatrix(const Matrix4x4& parent, const Transform& child) {
  Quaternion q = child.localRotation();
  Vector3 t = child.localPosition(), s = child.localScale();
  // A unit quaternion with x, y and z all 0 has w = 1 or -1, and both mean no rotation.
  if (q.x != 0 || q.y != 0 || q.z != 0) return parent * Matrix4x4::TRS(t, q, s);
  Matrix4x4 m;
  // The array is column by column: the first three columns are the parent's axes scaled, the last
  // is the parent applied to the child's position. For a parent with scale 2 at x = 10 and a child
  // at x = 5 with scale 3, m[0] is 6 and m[12] is 2 * 5 + 10 = 20.
  for (int row = 0; row < 4; ++row) {
    m.m[row] = parent.m[row] * s.x;
    m.m[4 + row] = parent.m[4 + row] * s.y;
    m.m[8 + row] = parent.m[8 + row] * s.z;
    m.m[12 + row] = parent.m[row] * t.x + parent.m[4 + row] * t.y + parent.m[8 + row] * t.z +
                    parent.m[12 + row];
  }
  return m;
}



}  // namespace

std::optional<Vector2> UiAffine::Invert(Vector2 screen) const {
  float det = a * d - b * c;
  // A determinant near 0 means the axes collapse onto a line or a point, and dividing by it would
  // give huge or infinite coordinates.
  if (std::fabs(det) < 1e-12f) return std::nullopt;
  float x = screen.x - tx, y = screen.y - ty;
  // With a = 2, d = -2, tx = 10, ty = 100 and no skew, screen (30, 60) becomes (20, -40) after the
  // offset; det is -4 and the local point is (10, 20).
  return Vector2{(d * x - c * y) / det, (a * y - b * x) / det};
}

Matrix4x4 UiAffine::ToMatrix() const {
  // Only the x and y mapping is written; keeping z relies on a new Matrix4x4 being the identity.
  Matrix4x4 m;
  m.At(0, 0) = a, m.At(0, 1) = c, m.At(0, 3) = tx;
  m.At(1, 0) = b, m.At(1, 1) = d, m.At(1, 3) = ty;
  return m;
}

// Areas that do not overlap give an inverted clip: 0..10 with 20..30 gives x0 = 20 and x1 = 10.
// Contains is then false for every point, so no separate empty flag is needed.
UiClip UiClip::Intersect(const UiClip& o) const {
  return {std::max(x0, o.x0), std::max(y0, o.y0), std::min(x1, o.x1), std::min(y1, o.y1)};
}

void UiPlacement::Corners(Vector2 (&out)[4]) const {
  out[0] = toScreen.Apply(rect.min());
  out[1] = toScreen.Apply({rect.x, rect.y + rect.height});
  out[2] = toScreen.Apply(rect.max());
  out[3] = toScreen.Apply({rect.x + rect.width, rect.y});
}

UiClip UiPlacement::ScreenBounds() const {
  Vector2 corners[4];
  Corners(corners);
  // Starts from a real corner, as starting from zeros would stretch the box to the screen's
  // origin. The min and max are needed even without rotation, because the y flip gives the
  // rectangle's bottom the larger screen y.
  UiClip bounds{corners[0].x, corners[0].y, corners[0].x, corners[0].y};
  for (const Vector2& p : corners) {
    bounds.x0 = std::min(bounds.x0, p.x);
    bounds.y0 = std::min(bounds.y0, p.y);
    bounds.x1 = std::max(bounds.x1, p.x);
    bounds.y1 = std::max(bounds.y1, p.y);
  }
  return bounds;
}

bool UiElement::Hits(Vector2 screen) const {
  if (!graphic || !graphic->raycastTarget || !blocksRaycasts) return false;
  // The clip is tested in screen space, the rectangle in local space, so a rotated graphic is hit
  // by its true shape and not by its bounding box.
  if (clip && !clip->Contains(screen)) return false;
  auto local = placement.toScreen.Invert(screen);
  return local && placement.rect.Contains(*local);
}

// What the walk needs of one object's components, found in one pass over them. The layout types
// are matched exactly (no one derives from them), which is much cheaper than a cast.
struct NodeParts {
  const RectTransform* rect = nullptr;
  const CanvasGroup* group = nullptr;
  const RectMask* mask = nullptr;
  const Canvas* canvas = nullptr;
  bool safeArea = false;
  bool hasDrawable = false;

  explicit NodeParts(const GameObject& node) {
    for (const auto& component : node.components()) {
      const Component* c = component.get();
      if (c->IsDestroyed()) continue;
      // Dereferencing gives the object's dynamic type, and the exact match is what makes the
      // static_casts below valid. The first component of each kind wins.
      const std::type_info& type = typeid(*c);
      if (type == typeid(RectTransform))
        rect = rect ? rect : static_cast<const RectTransform*>(c);
      else if (type == typeid(CanvasGroup))
        group = group ? group : static_cast<const CanvasGroup*>(c);
      else if (type == typeid(RectMask))
        mask = mask ? mask : static_cast<const RectMask*>(c);
      else if (type == typeid(Canvas))
        canvas = canvas ? canvas : static_cast<const Canvas*>(c);
      else if (type == typeid(SafeArea))
        safeArea = true;
      else
        hasDrawable = true;  // may be one; checked when adding the elements
    }
  }
};

// Members hold what stays the same for a whole canvas. What changes on the way down is passed to
// Visit by value, so one subtree cannot affect its siblings.
struct UiLayout::Walk {
  std::vector<UiElement>& out;
  int screenHeight;
  float canvasScale;

  void Visit(const GameObject& node, const NodeParts& parts, const UiRect& rect,
             const Matrix4x4& world, float opacity, bool blocks, std::optional<UiClip> clip) {
    // A group covers its own node as well as its children, so it is applied before the elements
    // are added. Nested groups multiply: 0.5 inside 0.5 gives 0.25.
    if (parts.group) {
      opacity *= std::clamp(parts.group->alpha, 0.0f, 1.0f);
      blocks = blocks && parts.group->blocksRaycasts;
    }
    UiPlacement placement{rect, ToScreen(world, screenHeight), canvasScale};
    if (parts.hasDrawable)
      for (const auto& component : node.components()) {
        Component* c = component.get();
        if (c->IsDestroyed() || !c->enabled()) continue;
        // Graphic is tried first because it is a UiDrawable too: the other branch would leave the
        // element's graphic null, and Hits would then refuse it.
        if (auto* graphic = dynamic_cast<Graphic*>(c))
          out.push_back({graphic, graphic, placement, opacity, blocks, clip});
        else if (auto* drawable = dynamic_cast<const UiDrawable*>(c))
          out.push_back({drawable, nullptr, placement, opacity, blocks, clip});
      }
    // Applied after the node's own elements were added, so a mask clips its children and not
    // itself. Nested masks can only narrow the clip, and a rotated one clips to its bounding box.
    if (parts.mask && parts.mask->enabled()) {
      UiClip bounds = placement.ScreenBounds();
      clip = clip ? clip->Intersect(bounds) : bounds;
    }
    for (const Transform* child : node.transform().children()) {
      const GameObject& object = child->gameObject();
      if (object.IsDestroyed() || !object.activeInHierarchy()) continue;
      NodeParts childParts(object);
      // A disabled nested canvas hides its whole subtree; an enabled one is walked in place, in
      // its parent's order.
      if (childParts.canvas && !childParts.canvas->enabled()) continue;
      // Without a RectTransform an object stretches over its parent.
      UiRect space = childParts.safeArea ? SafeArea::Inside(rect, ToScreen(world, screenHeight)) : rect;
      UiRect childRect = childParts.rect ? childParts.rect->Arrange(space) : space;
      Visit(object, childParts, childRect, ChildMatrix(world, *child), opacity, blocks, clip);
    }
  }
};

const std::vector<UiElement>& UiLayout::Build() {
  // Clearing keeps the vectors' capacity, so repeated layouts can reuse the memory.
  elements_.clear();
  sorted_.clear();
  // Nested canvases are left out here because Visit meets them under their root; listing them too
  // would draw them twice.
  for (const Ref<Canvas>& canvas : canvases_)
    if (canvas && canvas->isActiveAndEnabled() && canvas->isRootCanvas())
      sorted_.push_back(canvas.get());
  // Equal sorting orders fall back to the object's sequence: (order 5, sequence 1), (0, 9), (0, 3)
  // come out as (0, 3), (0, 9), (5, 1).
  std::stable_sort(sorted_.begin(), sorted_.end(), [](const Canvas* x, const Canvas* y) {
    if (x->sortingOrder != y->sortingOrder) return x->sortingOrder < y->sortingOrder;
    return x->gameObject().sequence() < y->gameObject().sequence();
  });
  int width = Screen::width(), height = Screen::height();
  for (const Canvas* canvas : sorted_) {
    UiRect rect = canvas->Arrange(width, height);
    Walk walk{elements_, height, canvas->ScaleFactorFor(width, height)};
    walk.Visit(canvas->gameObject(), NodeParts(canvas->gameObject()), rect,
               canvas->transform().localToWorldMatrix(), 1, true, std::nullopt);
  }
  return elements_;
}

std::optional<UiPlacement> UiLayout::Locate(const GameObject& node) {
  // The chain from the node up to its outermost canvas, laid out top-down.
  std::vector<const GameObject*> chain;
  const Canvas* root = nullptr;
  size_t rootAt = 0;
  // Climbs to the very top and overwrites root at each canvas found, so the outermost one wins.
  for (const Transform* t = &node.transform(); t; t = t->parent()) {
    chain.push_back(&t->gameObject());
    if (const auto* canvas = t->gameObject().GetComponent<Canvas>()) {
      root = canvas;
      rootAt = chain.size() - 1;
    }
  }
  if (!root) return std::nullopt;
  int width = Screen::width(), height = Screen::height();
  UiRect rect = root->Arrange(width, height);
  // Runs from the root canvas's child down to the node at index 0, with chain[i + 1] as the
  // parent. For node, panel, canvas, rootAt is 2 and i takes 1, then 0. When the node is the root
  // canvas itself the loop does not run and the canvas's rectangle stands.
  for (size_t i = rootAt; i-- > 0;) {
    const GameObject& child = *chain[i];
    if (child.GetComponent<SafeArea>())
      rect = SafeArea::Inside(rect, ToScreen(chain[i + 1]->transform().localToWorldMatrix(), height));
    // Without a RectTransform an object stretches over its parent.
    if (const auto* rectTransform = child.GetComponent<RectTransform>()) rect = rectTransform->Arrange(rect);
  }
  return UiPlacement{rect, ToScreen(node.transform().localToWorldMatrix(), height),
                     root->ScaleFactorFor(width, height)};
}

// Adding a canvas that is already listed does nothing, so it is never laid out twice.
void UiLayout::Add(Canvas& canvas) {
  if (std::find(canvases_.begin(), canvases_.end(), &canvas) == canvases_.end())
    canvases_.push_back(&canvas);
}

// Also drops references that have become empty, so they do not pile up.
void UiLayout::Remove(Canvas& canvas) {
  std::erase_if(canvases_, [&](const Ref<Canvas>& c) { return c == &canvas || !c; });
}
