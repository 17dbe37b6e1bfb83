#include "platform/render/StillLayers.hpp"

#include <algorithm>
#include <cstring>

#include "platform/render/DrawList.hpp"

void StillLayers::Redraw(FrameBuffer& frame, const DrawList& list, const DrawList* shown) {
  const std::vector<PixelRect>& dirty = frame.dirty();
  size_t lead = shown && shown == last_ ? list.SameLead(*shown) : 0;
  last_ = &list;
  bool sized = pixels_ && pixels_->width() == frame.width() && pixels_->height() == frame.height();
  if (lead < depth_ || !sized) depth_ = 0;
  if (dirty.empty()) return;
  // Kept only once the same layers stay still twice: a scene where everything moves would pay
  // for the copy and gain nothing.
  if (depth_ == 0 && lead > 0 && lead == lastLead_ && lead < list.size() && !list.DrawsMask(lead)) {
    if (!sized) pixels_ = std::make_unique<Texture>(frame.width(), frame.height());
    depth_ = lead;
    kept_ = {};
  }
  lastLead_ = lead;
  if (depth_ == 0) {
    for (const PixelRect& area : dirty) list.Replay(frame.pixels, area);
    return;
  }
  for (const PixelRect& area : dirty) {
    Keep(list, area);
    for (int y = area.y; y < area.y + area.height; ++y)
      std::memcpy(frame.pixels.Row(y) + area.x, pixels_->Row(y) + area.x, sizeof(Color32) * area.width);
    frame.pixels.MarkDirty(area);
    list.ReplayPart(frame.pixels, area, depth_, list.size());
  }
}

void StillLayers::Keep(const DrawList& list, PixelRect area) {
  if (area.Intersect(kept_) == area) return;
  // One rectangle around all asked for: a hand's pictures differ a little in size and place.
  PixelRect grown = kept_.Empty() ? area : kept_.Union(area);
  list.ReplayPart(*pixels_, grown, 0, depth_);
  kept_ = grown;
}
