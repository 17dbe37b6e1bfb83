/*
 * Shows a long list using objects only for the items in view. Initialize turns item lengths into
 * cumulative offsets in starts_, and scrolling, refreshing and resizing all end in UpdateVisible.
 * That picks the index range overlapping the viewport, keeps the objects already showing it and
 * moves the rest to pool_. Take reuses pooled objects before copying the template, and Place
 * positions each item at its offset less scroll_.
 */
#include "platform/ui/ScrollList.hpp"

#include <algorithm>
#include <cmath>

#include "platform/content/Instantiate.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/log/Log.hpp"
#include "platform/ui/RectMask.hpp"
#include "platform/ui/RectTransform.hpp"
#include "platform/ui/UiLayout.hpp"

void ScrollList::Initialize(int count) {
  count = std::max(count, 0);
  const auto* shape = itemTemplate ? itemTemplate->GetComponent<RectTransform>() : nullptr;
  const auto& length = horizontal ? itemWidth : itemHeight;
  float fallback = shape ? (horizontal ? shape->sizeDelta.x : shape->sizeDelta.y) : 0;
  // starts_ gets count + 1 entries: item i begins at entry i, and the last entry is the end of the
  // content plus one spacing. Lengths 50 and 30 with spacing 10 give 0, 60, 100.
  starts_.assign(1, 0);
  for (int i = 0; i < count; ++i)
    starts_.push_back(starts_.back() + std::max(length ? length(i) : fallback, 0.0f) + spacing);
  if (itemTemplate && itemTemplate->transform().IsChildOf(transform()))
    itemTemplate->SetActive(false);  // the template is not an item
  // A shorter list can leave the old position past the new end.
  scroll_ = std::clamp(scroll_, 0.0f, maxScrollPosition());
  // Refilled even where an index stays in view, because it may now stand for different data.
  UpdateVisible(true);
}

void ScrollList::Refresh() { UpdateVisible(true); }

// Takes off the spacing after the last item: offsets 0, 60, 100 with spacing 10 give 90.
float ScrollList::ContentLength() const { return itemCount() > 0 ? starts_.back() - spacing : 0; }

float ScrollList::maxScrollPosition() const {
  return std::max(ContentLength() - ViewportLength(), 0.0f);
}

void ScrollList::SetScrollPosition(float position) {
  float clamped = std::clamp(position, 0.0f, maxScrollPosition());
  if (clamped == scroll_) return;
  scroll_ = clamped;
  UpdateVisible(false);
}

void ScrollList::ScrollTo(int index) {
  if (itemCount() == 0) return;
  // Items near the end may stop short of the leading edge, because SetScrollPosition clamps to the
  // maximum.
  SetScrollPosition(starts_[static_cast<size_t>(std::clamp(index, 0, itemCount() - 1))]);
}

GameObject* ScrollList::ItemAt(int index) const {
  for (const Shown& s : shown_)
    if (s.index == index) return s.object.get();
  return nullptr;
}

std::vector<int> ScrollList::visibleIndices() const {
  std::vector<int> indices;
  for (const Shown& s : shown_) indices.push_back(s.index);
  return indices;
}

// Outside a canvas the length is 0, which makes UpdateVisible show nothing.
float ScrollList::ViewportLength() const {
  auto placement = UiLayout::Locate(gameObject());
  if (!placement) return 0;
  return horizontal ? placement->rect.width : placement->rect.height;
}

void ScrollList::OnDrag(Vector2 screenDelta) {
  auto placement = UiLayout::Locate(gameObject());
  if (!placement) return;
  // Screen pixels per canvas unit along the list's axis.
  const UiAffine& m = placement->toScreen;
  // The length of the axis on the screen does not depend on rotation. At scale 2, a drag of 20
  // pixels scrolls 10 canvas units.
  float scale = horizontal ? std::hypot(m.a, m.b) : std::hypot(m.c, m.d);
  if (scale <= 0) return;
  // The content follows the finger: moving it up (or left) shows what comes later.
  float along = horizontal ? -screenDelta.x : -screenDelta.y;
  SetScrollPosition(scroll_ + along / scale);
}

void ScrollList::UpdateVisible(bool refill) {
  viewport_ = ViewportLength();
  // Items overlapping [scroll, scroll + viewport).
  int first = 0, last = 0;
  if (viewport_ > 0 && itemCount() > 0) {
    auto ends = [&](int i) { return starts_[static_cast<size_t>(i)] + Length(i); };
    // Finds the first offset beyond scroll_ and steps back one item; starting at the second entry
    // keeps the result from going below 0. With offsets 0, 60, 100 and scroll 55 this gives item
    // 0, but a first item 50 long has already ended, so the loop below moves on to item 1.
    first = static_cast<int>(std::upper_bound(starts_.begin() + 1, starts_.end(), scroll_) -
                             starts_.begin()) -
            1;
    while (first < itemCount() && ends(first) <= scroll_) ++first;
    last = first;
    while (last < itemCount() && starts_[static_cast<size_t>(last)] < scroll_ + viewport_) ++last;
  }

  // Items leaving the view are pooled before new ones are taken, so one pass can reuse them for
  // the items coming in.
  std::vector<Shown> kept;
  for (Shown& s : shown_) {
    // An object destroyed elsewhere is dropped here, and Take supplies another if its index is
    // still in view.
    if (!s.object) continue;
    if (s.index >= first && s.index < last) {
      kept.push_back(s);
    } else {
      s.object->SetActive(false);
      pool_.push_back(s.object);
    }
  }
  // Rebuilt from first to last, which keeps visibleIndices in ascending order.
  shown_.clear();
  for (int i = first; i < last; ++i) {
    auto found =
        std::find_if(kept.begin(), kept.end(), [i](const Shown& s) { return s.index == i; });
    GameObject* item = found != kept.end() ? found->object.get() : Take();
    if (!item) return;
    Place(*item, i);
    shown_.push_back({i, item});
    // Plain scrolling fills only items that have just come into view; a refill covers the kept
    // ones too.
    if ((refill || found == kept.end()) && fillItem) fillItem(*item, i);
  }
}

GameObject* ScrollList::Take() {
  while (!pool_.empty()) {
    Ref<GameObject> item = pool_.back();
    pool_.pop_back();
    // Pooled objects can have been destroyed in the meantime, so dead references are skipped.
    if (!item) continue;
    item->SetActive(true);
    return item.get();
  }
  if (!itemTemplate) {
    Log::Error("ScrollList '" + gameObject().name() + "' has no item template to show items with");
    return nullptr;
  }
  GameObject* item = Instantiate(*itemTemplate, &transform());
  // The template may have been switched off by Initialize, so the copy is activated explicitly.
  item->SetActive(true);
  return item;
}

void ScrollList::Place(GameObject& item, int index) const {
  auto* shape = item.GetComponent<RectTransform>();
  if (!shape) shape = item.AddComponent<RectTransform>();
  float start = starts_[static_cast<size_t>(index)] - scroll_, length = Length(index);
  const auto& across = horizontal ? itemHeight : itemWidth;
  if (horizontal) {
    // Laid out from the left edge, centred across.
    shape->anchorMin = {0, across ? 0.5f : 0.0f};
    shape->anchorMax = {0, across ? 0.5f : 1.0f};
    shape->pivot = {0, 0.5f};
    // Without an across length the anchors span the whole parent, and an extra size of 0 fills it
    // exactly.
    shape->sizeDelta = {length, across ? across(index) : 0};
    shape->SetAnchoredPosition({start, 0});
  } else {
    // Laid out from the top edge, centred across.
    shape->anchorMin = {across ? 0.5f : 0.0f, 1};
    shape->anchorMax = {across ? 0.5f : 1.0f, 1};
    shape->pivot = {0.5f, 1};
    shape->sizeDelta = {across ? across(index) : 0, length};
    // Negative because y runs up: an item at offset 60 with scroll 20 sits 40 below the top edge.
    shape->SetAnchoredPosition({0, -start});
  }
}

void ScrollList::Awake() {
  // Items at either end can stick out of the viewport and need clipping; a mask already on the
  // object is kept.
  if (!GetComponent<RectMask>()) gameObject().AddComponent<RectMask>();
}

void ScrollList::LateUpdate() {
  // The viewport may have been resized (a new screen size, an animated panel).
  if (ViewportLength() != viewport_) {
    // A longer viewport lowers the maximum, so the position is clamped before the range is chosen.
    // UpdateVisible then stores the new length, which ends the mismatch.
    scroll_ = std::clamp(scroll_, 0.0f, maxScrollPosition());
    UpdateVisible(false);
  }
}

void ScrollList::Reflect(TypeBuilder<ScrollList>& t) {
  t.Field("itemTemplate", &ScrollList::itemTemplate)
      .Field("horizontal", &ScrollList::horizontal)
      .Field("spacing", &ScrollList::spacing);
}

REGISTER_COMPONENT(ScrollList)
