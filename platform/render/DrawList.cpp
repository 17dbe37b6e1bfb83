#include "platform/render/DrawList.hpp"

#include "platform/render/DrawWorkers.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace {

// More rectangles than this cost more in per-rectangle work than they save in pixels.
constexpr size_t kMostRectangles = 8;

// Smaller areas are drawn on the calling thread: waking the workers would cost more.
constexpr int64_t kBandedPixels = 1 << 17;
constexpr int kFewestBandRows = 32;

int64_t Area(const PixelRect& r) { return static_cast<int64_t>(r.width) * r.height; }

bool Overlap(const PixelRect& a, const PixelRect& b) { return !a.Intersect(b).Empty(); }

// Adds `r` to a set of rectangles that do not overlap, merging where they would.
void AddRectangle(std::vector<PixelRect>& set, PixelRect r) {
  if (r.Empty()) return;
  for (bool merged = true; merged;) {
    merged = false;
    for (size_t i = 0; i < set.size(); ++i)
      if (Overlap(set[i], r)) {
        r = r.Union(set[i]);
        set.erase(set.begin() + static_cast<std::ptrdiff_t>(i));
        merged = true;
        break;
      }
  }
  if (set.size() < kMostRectangles) return set.push_back(r);
  // Full: into the one it grows least, which may then overlap others.
  auto growth = [&](const PixelRect& s) { return Area(s.Union(r)) - Area(s); };
  auto best = std::min_element(set.begin(), set.end(), [&](const PixelRect& a, const PixelRect& b) {
    return growth(a) < growth(b);
  });
  PixelRect grown = best->Union(r);
  set.erase(best);
  AddRectangle(set, grown);
}

// The pixels a set of corners may touch: a little generous, so rounding never leaves one out.
PixelRect Around(const float* xy, size_t count, size_t stride, PixelRect clip) {
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (size_t i = 0; i < count; ++i) {
    float x = xy[i * stride], y = xy[i * stride + 1];
    if (!std::isfinite(x) || !std::isfinite(y)) return clip;  // such corners are left out anyway
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  if (count == 0) return {};
  auto at = [](float v) { return static_cast<int>(std::clamp(v, -1e9f, 1e9f)); };
  int x0 = at(std::floor(minX)) - 1, y0 = at(std::floor(minY)) - 1;
  int x1 = at(std::ceil(maxX)) + 1, y1 = at(std::ceil(maxY)) + 1;
  return PixelRect{x0, y0, x1 - x0, y1 - y0}.Intersect(clip);
}

template <typename T>
bool SameRange(const std::vector<T>& a, uint32_t firstA, const std::vector<T>& b, uint32_t firstB,
               uint32_t count) {
  return count == 0 || std::memcmp(a.data() + firstA, b.data() + firstB, count * sizeof(T)) == 0;
}

}  // namespace

void DrawList::Reset() {
  commands_.clear();
  points_.clear();
  vertices_.clear();
  indices_.clear();
  stamped_.clear();
}

DrawList::Command& DrawList::Add(Kind kind, PixelRect clip, const MaskBuffer* mask, MaskTest test) {
  Command& c = commands_.emplace_back();
  c.kind = kind;
  c.clip = clip;
  c.mask = const_cast<MaskBuffer*>(mask);  // only stamps and mask clears write through it
  c.test = mask ? test : MaskTest::None;
  return c;
}

void DrawList::Sample(Command& c, const TextureSampling& sampling) {
  c.texture = sampling.texture;
  c.wrap = sampling.wrap;
  c.filter = sampling.filter;
  if (c.texture) {
    c.textureId = c.texture->id();
    c.textureVersion = c.texture->version();
  }
}

void DrawList::AddVertices(Command& c, std::span<const RasterVertex> vertices,
                        std::span<const uint32_t> indices) {
  c.first = static_cast<uint32_t>(vertices_.size());
  c.count = static_cast<uint32_t>(vertices.size());
  c.firstIndex = static_cast<uint32_t>(indices_.size());
  c.indexCount = static_cast<uint32_t>(indices.size());
  vertices_.insert(vertices_.end(), vertices.begin(), vertices.end());
  indices_.insert(indices_.end(), indices.begin(), indices.end());
  static_assert(sizeof(RasterVertex) == 8 * sizeof(float), "positions come first, unpadded");
  c.bounds = Around(&vertices.data()->position.x, vertices.size(), 8, c.clip);
}

void DrawList::AddClear(PixelRect clip, Color color) {
  Command& c = Add(Kind::Clear, clip, nullptr, MaskTest::None);
  c.color = color;
  c.bounds = clip;
  c.opaque = clip;  // a clear overwrites, whatever its alpha
}

void DrawList::AddClearMask(PixelRect clip, MaskBuffer& mask) {
  Command& c = Add(Kind::ClearMask, clip, &mask, MaskTest::None);
  c.bounds = clip;
  std::erase_if(stamped_, [&](const Stamped& s) { return s.mask == &mask; });
  // Cleared only in part, it keeps what earlier frames stamped: no telling where it is set.
  if (clip == PixelRect{0, 0, mask.width(), mask.height()}) stamped_.push_back({&mask, {}});
}

void DrawList::KeepInsideMask(Command& c) const {
  if (c.test != MaskTest::VisibleInside) return;
  for (const Stamped& s : stamped_)
    if (s.mask == c.mask) c.bounds = c.bounds.Intersect(s.area);
}

void DrawList::AddFill(PixelRect clip, const MaskBuffer* mask, MaskTest test,
                       std::span<const Vector2> points, Color color) {
  Command& c = Add(Kind::Fill, clip, mask, test);
  c.color = color;
  c.first = static_cast<uint32_t>(points_.size());
  c.count = static_cast<uint32_t>(points.size());
  points_.insert(points_.end(), points.begin(), points.end());
  c.bounds = Around(&points.data()->x, points.size(), 2, clip);
  KeepInsideMask(c);
}

void DrawList::AddTriangles(PixelRect clip, const MaskBuffer* mask, MaskTest test,
                            std::span<const RasterVertex> vertices,
                            std::span<const uint32_t> indices, const TextureSampling& sampling,
                            Color tint) {
  Command& c = Add(Kind::Triangles, clip, mask, test);
  c.color = tint;
  Sample(c, sampling);
  AddVertices(c, vertices, indices);
  KeepInsideMask(c);
  if (c.test == MaskTest::None) c.opaque = Rasterizer::OpaqueArea(vertices, indices, sampling, tint, clip);
}

void DrawList::AddStamp(PixelRect clip, MaskBuffer& mask, std::span<const RasterVertex> vertices,
                        std::span<const uint32_t> indices, const TextureSampling& sampling,
                        float cutoff) {
  Command& c = Add(Kind::Stamp, clip, &mask, MaskTest::None);
  c.cutoff = cutoff;
  Sample(c, sampling);
  AddVertices(c, vertices, indices);
  for (Stamped& s : stamped_)
    if (s.mask == &mask) s.area = s.area.Union(c.bounds);
}

bool DrawList::Same(const Command& a, const DrawList& other, const Command& b) const {
  if (a.kind != b.kind || a.test != b.test || a.wrap != b.wrap || a.filter != b.filter ||
      !(a.clip == b.clip) || a.mask != b.mask || a.textureId != b.textureId ||
      a.textureVersion != b.textureVersion || !(a.color == b.color) || a.cutoff != b.cutoff ||
      a.count != b.count || a.indexCount != b.indexCount)
    return false;
  if (a.kind == Kind::Fill) return SameRange(points_, a.first, other.points_, b.first, a.count);
  return SameRange(vertices_, a.first, other.vertices_, b.first, a.count) &&
         SameRange(indices_, a.firstIndex, other.indices_, b.firstIndex, a.indexCount);
}

std::vector<PixelRect> DrawList::Changes(const DrawList& before, PixelRect frame, size_t lead,
                                         size_t count) const {
  std::vector<PixelRect> changed;
  const auto& now = commands_;
  const auto& then = before.commands_;
  // Alike at both ends; what lies between changed (when the counts agree, command by command).
  size_t n = std::min(count, now.size()), m = std::min(count, then.size());
  size_t head = std::min({lead, n, m});
  size_t tail = 0;
  while (tail < n - head && tail < m - head &&
         Same(now[n - 1 - tail], before, then[m - 1 - tail]))
    ++tail;
  auto mark = [&](const Command& c) { AddRectangle(changed, c.bounds.Intersect(frame)); };
  if (n == m) {
    for (size_t i = head; i < n - tail; ++i)
      if (!Same(now[i], before, then[i])) mark(now[i]), mark(then[i]);
    return changed;
  }
  // Commands came or went (a HUD element blinking): the rest is matched past them, in order, so
  // only they and the commands that differ are marked.
  constexpr size_t kLookAhead = 8;
  size_t i = head, j = head;
  const size_t endNow = n - tail, endThen = m - tail;
  auto found = [&](size_t a, size_t b, bool inThen) {
    for (size_t k = 1; k <= kLookAhead; ++k) {
      if (inThen ? b + k >= endThen : a + k >= endNow) break;
      if (inThen ? Same(now[a], before, then[b + k]) : Same(now[a + k], before, then[b])) return k;
    }
    return size_t{0};
  };
  while (i < endNow && j < endThen) {
    if (Same(now[i], before, then[j])) {
      ++i, ++j;
    } else if (size_t gone = found(i, j, true)) {
      for (size_t k = 0; k < gone; ++k) mark(then[j++]);
    } else if (size_t come = found(i, j, false)) {
      for (size_t k = 0; k < come; ++k) mark(now[i++]);
    } else {
      mark(now[i++]), mark(then[j++]);
    }
  }
  for (; i < endNow; ++i) mark(now[i]);
  for (; j < endThen; ++j) mark(then[j]);
  return changed;
}

size_t DrawList::SameLead(const DrawList& before) const {
  size_t head = 0, n = std::min(size(), before.size());
  while (head < n && Same(commands_[head], before, before.commands_[head])) ++head;
  return head;
}

bool DrawList::DrawsMask(size_t count) const {
  return std::any_of(commands_.begin(), commands_.begin() + static_cast<std::ptrdiff_t>(std::min(count, size())),
                     [](const Command& c) { return c.kind == Kind::ClearMask || c.kind == Kind::Stamp; });
}

void DrawList::ReplayPart(Texture& target, PixelRect area, size_t from, size_t to, int bands) const {
  to = std::min(to, size());
  DrawWorkers& workers = DrawWorkers::Shared();
  // Two bands a thread even out a frame whose middle is busier than its edges.
  if (bands <= 0) bands = Area(area) >= kBandedPixels ? 2 * workers.threads() : 1;
  bands = std::clamp(bands, 1, std::max(area.height / kFewestBandRows, 1));
  std::vector<Covered> hidden = Hidden(area, to);
  if (bands == 1) return ReplayBand(target, area, Rasterizer::DirtyMarks::Kept, from, to, hidden);
  // Drawn sprites are painted, and their coverage measured, when first read: here, not by two
  // bands at once.
  for (size_t i = from; i < to; ++i)
    if (commands_[i].texture) commands_[i].texture->coverage();
  workers.Run(bands, [&](int band) {
    int top = area.y + area.height * band / bands, bottom = area.y + area.height * (band + 1) / bands;
    ReplayBand(target, {area.x, top, area.width, bottom - top}, Rasterizer::DirtyMarks::LeftToCaller, from,
               to, hidden);
  });
  target.MarkDirty(area);
}

std::vector<DrawList::Covered> DrawList::Hidden(PixelRect area, size_t to) const {
  std::vector<Covered> hidden(to);
  // The largest opaque areas met going back from the last command: a few cover what matters
  // (a backdrop, a popup's panel), and checking against more costs more than it leaves out.
  PixelRect covers[Rasterizer::kMostCovers];
  auto inside = [](const PixelRect& r, const PixelRect& in) { return r.Intersect(in) == r; };
  for (size_t i = to; i-- > 0;) {
    const Command& c = commands_[i];
    if (c.kind == Kind::ClearMask || c.kind == Kind::Stamp) continue;  // they draw into the mask
    PixelRect touched = c.bounds.Intersect(area);
    if (touched.Empty()) continue;
    Covered& covered = hidden[i];
    for (const PixelRect& r : covers) {
      if (inside(touched, r)) {
        covered.whole = true;
        break;
      }
      if (PixelRect part = r.Intersect(touched); !part.Empty()) covered.by[covered.count++] = part;
    }
    if (covered.whole) continue;
    PixelRect cover = c.opaque.Intersect(area);
    PixelRect* smallest = std::min_element(std::begin(covers), std::end(covers), [](const PixelRect& a, const PixelRect& b) {
      return Area(a) < Area(b);
    });
    if (Area(cover) > Area(*smallest)) *smallest = cover;
  }
  return hidden;
}

void DrawList::ReplayBand(Texture& target, PixelRect area, Rasterizer::DirtyMarks marks, size_t from,
                          size_t to, const std::vector<Covered>& hidden) const {
  Rasterizer raster(target, marks);
  for (size_t i = from; i < to; ++i) {
    const Command& c = commands_[i];
    if (hidden[i].whole || !Overlap(c.bounds, area)) continue;
    PixelRect clip = c.clip.Intersect(area);
    raster.SetClip(clip);
    raster.SetMask(c.mask, c.test);
    raster.SetCovers({hidden[i].by, hidden[i].count});
    Run(raster, c);
  }
}

void DrawList::Run(Rasterizer& raster, const Command& c) const {
  TextureSampling sampling{c.texture, c.wrap, c.filter};
  switch (c.kind) {
    case Kind::Clear:
      return raster.Clear(c.color);
    case Kind::ClearMask:
      return raster.ClearMask(*c.mask);
    case Kind::Fill:
      return raster.FillPolygon(points(c), c.color);
    case Kind::Triangles:
      return raster.DrawTriangles(vertices(c), indices(c), sampling, c.color);
    case Kind::Stamp:
      return raster.StampMask(*c.mask, vertices(c), indices(c), sampling, c.cutoff);
  }
}
