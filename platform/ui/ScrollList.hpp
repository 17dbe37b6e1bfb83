#pragma once
// A virtualised scrolling list on a viewport object: only the items that overlap the viewport
// exist as objects, cloned from a template and recycled as they scroll out and others scroll in.
// The code gives the item count, each item's length along the list (its height, or its width for
// a horizontal list) and a fill callback that dresses an item object for an index. Items are laid
// out from the top (or the left) with `spacing` between them; each one's size across the list
// comes from the other size callback when set, otherwise it spans the viewport.
//
// The viewport clips its items (it carries a RectMask, added when missing). The finger scrolls it
// by dragging (the event system's drag), code by ScrollTo or SetScrollPosition; the position is
// clamped to the content.

#include <functional>
#include <vector>

#include "platform/runtime/Component.hpp"
#include "platform/ui/EventSystem.hpp"

template <typename T>
class TypeBuilder;

class ScrollList : public Behaviour, public UiDragHandler {
 public:
  Ref<GameObject> itemTemplate;  // an object to clone, usually an inactive child of the list
  bool horizontal = false;
  float spacing = 0;

  std::function<float(int index)> itemHeight;
  std::function<float(int index)> itemWidth;
  std::function<void(GameObject& item, int index)> fillItem;

  // Asks for the lengths of `count` items and fills the visible ones again; the scroll position
  // is kept where the new content allows.
  void Initialize(int count);
  // Fills the visible items again (their data changed, not their sizes).
  void Refresh();

  int itemCount() const { return static_cast<int>(starts_.size()) - 1; }
  // Canvas units from the start of the content to the start of the viewport.
  float scrollPosition() const { return scroll_; }
  void SetScrollPosition(float position);
  float maxScrollPosition() const;
  // Puts the item at the start of the viewport, as far as the content allows.
  void ScrollTo(int index);

  // The object showing the item, or null when it is not visible.
  GameObject* ItemAt(int index) const;
  // The visible items' indices, in order.
  std::vector<int> visibleIndices() const;

  void OnDrag(Vector2 screenDelta) override;

  static void Reflect(TypeBuilder<ScrollList>& t);

 protected:
  void Awake() override;
  void LateUpdate() override;

 private:
  struct Shown {
    int index;
    Ref<GameObject> object;
  };
  float Length(int index) const { return starts_[index + 1] - starts_[index] - spacing; }
  float ContentLength() const;
  float ViewportLength() const;
  // Shows the items the viewport overlaps now; `refill` fills the ones already shown again too.
  void UpdateVisible(bool refill);
  GameObject* Take();
  void Place(GameObject& item, int index) const;

  std::vector<float> starts_{0};  // where each item starts; the last entry ends the content
  float scroll_ = 0;
  float viewport_ = 0;  // its length when the items were last laid out
  std::vector<Shown> shown_;
  std::vector<Ref<GameObject>> pool_;
};
