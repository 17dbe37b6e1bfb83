#include "platform/render/StillLayers.hpp"

#include <algorithm>
#include <cstring>

#include "platform/render/DrawList.hpp"

namespace {

// Small enough that a hand wandering over the level composes little more than its own path,
// large enough that a tile's replay costs more in pixels than in commands.
constexpr int kTile = 32;

}  // namespace

void StillLayers::Redraw(FrameBuffer& frame, const DrawList& list, const DrawList* shown, size_t lead) {
  const std::vector<PixelRect>& dirty = frame.dirty();
  bool chained = shown && shown == last_;
  if (!chained) lead = 0;
  last_ = &list;
  bool sized = pixels_ && pixels_->width() == frame.width() && pixels_->height() == frame.height();
  if (!chained || !sized) depth_ = 0;
  if (depth_ > 0 && lead < depth_) {
    bool once = lastLead_ >= depth_ && depth_ < list.size() && depth_ <= shown->size() && !list.DrawsMask(depth_);
    if (once) {
      for (const PixelRect& r : list.Changes(*shown, {0, 0, frame.width(), frame.height()}, lead, depth_)) Forget(r);
    } else {
      depth_ = 0;
    }
  }
  if (dirty.empty()) return;
  // Kept only once the same layers stay still twice: a scene where everything moves would pay
  // for the copy and gain nothing.
  if (depth_ == 0 && lead > 0 && lead == lastLead_ && lead < list.size() && !list.DrawsMask(lead)) {
    if (!sized) pixels_ = std::make_unique<Texture>(frame.width(), frame.height());
    depth_ = lead;
    columns_ = (frame.width() + kTile - 1) / kTile;
    rows_ = (frame.height() + kTile - 1) / kTile;
    kept_.assign(static_cast<size_t>(columns_) * static_cast<size_t>(rows_), 0);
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

StillLayers::Tiles StillLayers::TilesOf(PixelRect area) const {
  area = area.Intersect({0, 0, pixels_->width(), pixels_->height()});
  if (area.Empty()) return {0, 0, 0, 0};
  return {area.x / kTile, area.y / kTile, (area.x + area.width + kTile - 1) / kTile,
          (area.y + area.height + kTile - 1) / kTile};
}

void StillLayers::Keep(const DrawList& list, PixelRect area) {
  const PixelRect whole{0, 0, pixels_->width(), pixels_->height()};
  auto keep = [&](int x0, int x1, int y0, int y1) {
    PixelRect r = PixelRect{x0 * kTile, y0 * kTile, (x1 - x0) * kTile, (y1 - y0) * kTile}.Intersect(whole);
    list.ReplayPart(*pixels_, r, 0, depth_);
  };
  // Each row's runs of missing tiles; a run that repeats the row above's grows that one
  // downwards, so a large area is composed as one rectangle (banded on the draw workers).
  struct Run {
    int x0, x1, y0;
  };
  std::vector<Run> open, next;
  Tiles t = TilesOf(area);
  for (int y = t.y0; y <= t.y1; ++y) {
    next.clear();
    for (int x = t.x0; y < t.y1 && x < t.x1;) {
      uint8_t* tile = &kept_[static_cast<size_t>(y) * static_cast<size_t>(columns_)];
      if (tile[x]) {
        ++x;
        continue;
      }
      int from = x;
      while (x < t.x1 && !tile[x]) tile[x++] = 1;
      auto same = std::find_if(open.begin(), open.end(), [&](const Run& r) { return r.x0 == from && r.x1 == x; });
      next.push_back({from, x, same != open.end() ? same->y0 : y});
      if (same != open.end()) open.erase(same);
    }
    for (const Run& r : open) keep(r.x0, r.x1, r.y0, y);
    std::swap(open, next);
  }
}

void StillLayers::Forget(PixelRect area) {
  Tiles t = TilesOf(area);
  for (int y = t.y0; y < t.y1; ++y)
    std::fill_n(kept_.begin() + static_cast<std::ptrdiff_t>(y) * columns_ + t.x0, t.x1 - t.x0, 0);
}
