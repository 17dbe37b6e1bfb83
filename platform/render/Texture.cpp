/*
 * Keeps a block of pixels together with two summaries of it: which rectangle changed since the
 * last publish, and where the pixels are see-through or opaque. Writes end in MarkDirty, which
 * grows the pending rectangle and adjusts known coverage without rereading pixels; Apply then
 * turns the pending rectangle into the step from one version to the next. Painting put off until
 * first use moves neither the version nor the pending rectangle.
 */
#include "platform/render/Texture.hpp"

#include <algorithm>
#include <atomic>
#include <stdexcept>

Color32 Color32::From(Color c) {
  // Clamping first keeps the cast within a byte, and adding 0.5 rounds to nearest: 0.5 gives 127.5
  // + 0.5 = 128.
  auto byte = [](float v) { return static_cast<uint8_t>(std::clamp(v, 0.0f, 1.0f) * 255.0f + 0.5f); };
  return {byte(c.r), byte(c.g), byte(c.b), byte(c.a)};
}

PixelRect PixelRect::Union(const PixelRect& o) const {
  // An empty rectangle adds nothing, not even its corner; otherwise a default one would stretch
  // the result to the origin.
  if (Empty()) return o;
  if (o.Empty()) return *this;
  int x0 = std::min(x, o.x), y0 = std::min(y, o.y);
  int x1 = std::max(x + width, o.x + o.width), y1 = std::max(y + height, o.y + o.height);
  return {x0, y0, x1 - x0, y1 - y0};
}

PixelRect PixelRect::Intersect(const PixelRect& o) const {
  int x0 = std::max(x, o.x), y0 = std::max(y, o.y);
  int x1 = std::min(x + width, o.x + o.width), y1 = std::min(y + height, o.y + o.height);
  if (x1 <= x0 || y1 <= y0) return {};
  return {x0, y0, x1 - x0, y1 - y0};
}

uint64_t Texture::Id::Next() {
  static std::atomic<uint64_t> last{0};
  return ++last;
}

Texture::Texture(int width, int height, Color32 fill)
    : width_(std::max(width, 1)), height_(std::max(height, 1)),
      pixels_(static_cast<size_t>(width_) * static_cast<size_t>(height_), fill) {}

void Texture::PaintLater(std::function<void(Texture&)> painter) { painter_ = std::move(painter); }

void Texture::PaintNow() const {
  // The painter is taken out before it runs: Row and SetPixel call Realise, which would otherwise
  // start the same painter again without end.
  auto painter = std::move(painter_);
  painter_ = nullptr;
  // Textures are made mutable (shared as const); painting fills what they always held.
  auto& self = const_cast<Texture&>(*this);
  PixelRect pending = self.pending_;
  painter(self);
  self.pending_ = pending;  // not a change to publish
  coverageKnown_ = false;
}

void Texture::MeasureCoverage() const {
  // Visible: the box around the rows' non-transparent stretches. Opaque: the tallest run of rows
  // opaque from edge to edge, which is all of a picture without see-through parts.
  int left = width_, right = 0, top = -1, bottom = -1;
  int runStart = 0, bestStart = 0, bestRows = 0;
  for (int y = 0; y < height_; ++y) {
    const Color32* row = pixels_.data() + static_cast<size_t>(y) * static_cast<size_t>(width_);
    int first = 0;
    while (first < width_ && row[first].a == 0) ++first;
    bool opaque = first == 0;
    if (first < width_) {
      int last = width_ - 1;
      while (row[last].a == 0) --last;
      left = std::min(left, first), right = std::max(right, last + 1);
      if (top < 0) top = y;
      bottom = y + 1;
      for (int x = 0; x < width_ && opaque; ++x) opaque = row[x].a == 255;
    }
    // A row that is not opaque moves the start of the run past itself. With only rows 0 and 3 of 8
    // see-through, the runs are 1..2 and 4..7, so bestStart is 4 and bestRows 4.
    if (!opaque) runStart = y + 1;
    else if (y + 1 - runStart > bestRows) bestStart = runStart, bestRows = y + 1 - runStart;
  }
  coverage_.visible = top < 0 ? PixelRect{} : PixelRect{left, top, right - left, bottom - top};
  coverage_.opaque = bestRows > 0 ? PixelRect{0, bestStart, width_, bestRows} : PixelRect{};
  coverageKnown_ = true;
}

namespace {

// The largest of the parts of `r` above, below, left and right of `hole`.
PixelRect LargestOutside(const PixelRect& r, const PixelRect& hole) {
  PixelRect cut = r.Intersect(hole);
  if (cut.Empty()) return r;
  // The parts may overlap at the corners, since only one is kept. For a 10 by 10 `r` at the origin
  // and a hole 3 wide at x 2 over its full height, left has 20 pixels and right 50, so {5, 0, 5,
  // 10} remains.
  const PixelRect parts[4] = {
      {r.x, r.y, r.width, cut.y - r.y},
      {r.x, cut.y + cut.height, r.width, r.y + r.height - cut.y - cut.height},
      {r.x, r.y, cut.x - r.x, r.height},
      {cut.x + cut.width, r.y, r.x + r.width - cut.x - cut.width, r.height},
  };
  PixelRect best;
  auto area = [](const PixelRect& p) { return p.Empty() ? 0ll : static_cast<long long>(p.width) * p.height; };
  for (const PixelRect& p : parts)
    if (area(p) > area(best)) best = p;
  return best;
}

}  // namespace

Color32 Texture::GetPixel(int x, int y) const {
  Realise();
  x = std::clamp(x, 0, width_ - 1);
  y = std::clamp(y, 0, height_ - 1);
  return Row(y)[x];
}

void Texture::SetPixel(int x, int y, Color32 c) {
  Realise();
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Row(y)[x] = c;
  MarkDirty({x, y, 1, 1});
}

void Texture::SetPixels(std::vector<Color32> pixels) {
  if (pixels.size() != pixels_.size()) throw std::invalid_argument("SetPixels: wrong pixel count");
  // A painter still waiting is dropped; run later, it would paint over these pixels.
  painter_ = nullptr;
  pixels_ = std::move(pixels);
  MarkDirty({0, 0, width_, height_});
  coverageKnown_ = false;
}

void Texture::MarkDirty(const PixelRect& area) {
  pending_ = pending_.Union(area);
  if (!coverageKnown_) return;
  // Unknown pixels now: they may be visible, and opaque no longer.
  PixelRect written = area.Intersect({0, 0, width_, height_});
  coverage_.visible = coverage_.visible.Union(written);
  coverage_.opaque = LargestOutside(coverage_.opaque, written);
}

void Texture::Apply() {
  lastApplied_ = pending_;
  pending_ = {};
  ++version_;
}

PixelRect Texture::ChangedSince(uint64_t uploadedVersion) const {
  if (uploadedVersion == version_) return {};
  // Only the latest step is remembered: at version 5, an uploader at 4 gets lastApplied_, one at 3
  // the whole texture.
  if (uploadedVersion + 1 == version_) return lastApplied_;
  return {0, 0, width_, height_};
}
