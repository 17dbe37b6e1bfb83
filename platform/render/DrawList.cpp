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
  // Every merge restarts the search, because the larger rectangle may now overlap ones that were
  // already passed.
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
  // The set is one shorter now, so the recursion ends: the grown rectangle either merges further
  // or finds room.
  AddRectangle(set, grown);
}

// The pixels a set of corners may touch: a little generous, so rounding never leaves one out.
PixelRect Around(const float* xy, size_t count, size_t stride, PixelRect clip) {
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (size_t i = 0; i < count; ++i) {
    float x = xy[i * stride], y = xy[i * stride + 1];
    // One corner that is not finite makes the box unknown, so the whole clip stands in for it.
    if (!std::isfinite(x) || !std::isfinite(y)) return clip;  // such corners are left out anyway
    minX = std::min(minX, x), maxX = std::max(maxX, x);
    minY = std::min(minY, y), maxY = std::max(maxY, y);
  }
  if (count == 0) return {};
  // Converting a float beyond int's range is undefined. The limit of 1e9 also lets the width fit:
  // at most 2,000,000,002, below 2,147,483,647.
  auto at = [](float v) { return static_cast<int>(std::clamp(v, -1e9f, 1e9f)); };
  int x0 = at(std::floor(minX)) - 1, y0 = at(std::floor(minY)) - 1;
  int x1 = at(std::ceil(maxX)) + 1, y1 = at(std::ceil(maxY)) + 1;
  return PixelRect{x0, y0, x1 - x0, y1 - y0}.Intersect(clip);
}

// Pixels a fill of these points certainly paints, whatever lay under it: the pixels whose centres
// lie inside an upright rectangle. Empty for any other shape, where it cannot tell so cheaply.
PixelRect FilledRectangle(std::span<const Vector2> points, PixelRect clip) {
  if (points.size() != 4) return {};
  float minX = INFINITY, minY = INFINITY, maxX = -INFINITY, maxY = -INFINITY;
  for (const Vector2& p : points) {
    if (!std::isfinite(p.x) || !std::isfinite(p.y)) return {};
    minX = std::min(minX, p.x), maxX = std::max(maxX, p.x);
    minY = std::min(minY, p.y), maxY = std::max(maxY, p.y);
  }
  // The box's four corners, each once, in order round it: crossed, they would fill two triangles.
  for (float x : {minX, maxX})
    for (float y : {minY, maxY})
      if (std::none_of(points.begin(), points.end(), [&](const Vector2& p) { return p.x == x && p.y == y; }))
        return {};
  for (size_t i = 0; i < 4; ++i) {
    const Vector2 &p = points[i], &q = points[(i + 1) % 4];
    if ((p.x != q.x) == (p.y != q.y)) return {};
  }
  // Pixel x is painted when x + 0.5 lies in [minX, maxX): so every x in [ceil(minX), floor(maxX)).
  auto at = [](float v) { return static_cast<int>(std::clamp(v, -1e9f, 1e9f)); };
  int x0 = at(std::ceil(minX)), x1 = at(std::floor(maxX));
  int y0 = at(std::ceil(minY)), y1 = at(std::floor(maxY));
  if (x0 >= x1 || y0 >= y1) return {};
  return PixelRect{x0, y0, x1 - x0, y1 - y0}.Intersect(clip);
}

// Mask clears and stamps draw into the mask, which later draws read: what covers their pixels
// does not cover what they do.
bool DrawsPixels(const DrawList::Command& c) {
  return c.kind != DrawList::Kind::ClearMask && c.kind != DrawList::Kind::Stamp;
}

// The largest opaque areas met going back from the last command: a few cover what matters
// (a backdrop, a popup's panel, the loading screen), and checking against more costs more than
// it leaves out.
class Covers {
 public:
  void Add(const PixelRect& r) {
    PixelRect* smallest = std::min_element(std::begin(rects_), std::end(rects_), [](const PixelRect& a, const PixelRect& b) {
      return Area(a) < Area(b);
    });
    if (Area(r) > Area(*smallest)) *smallest = r;
  }
  // Whether one of them holds all of `r`, which is not empty.
  bool Hide(const PixelRect& r) const {
    return std::any_of(std::begin(rects_), std::end(rects_), [&](const PixelRect& c) { return r.Intersect(c) == r; });
  }
  // The part of `r` each of them holds, for a command drawn only around them.
  template <typename Take>
  void Parts(const PixelRect& r, Take take) const {
    for (const PixelRect& c : rects_)
      if (PixelRect part = c.Intersect(r); !part.Empty()) take(part);
  }

 private:
  PixelRect rects_[Rasterizer::kMostCovers];
};

// What changed, in this frame, the one before or both, and from which command of this frame on
// the kept ones lie above it in both.
struct Mark {
  const DrawList::Command* now;
  const DrawList::Command* then;
  size_t coveredFrom;
};

// Drops the marks wholly under an opaque area of a kept command above them, in both frames: they
// show nowhere (a level built under the loading screen). Kept, the cover draws the same there.
void DropHidden(std::vector<Mark>& marks, const std::vector<DrawList::Command>& now,
                const std::vector<uint8_t>& kept, PixelRect frame) {
  std::vector<size_t> byCover(marks.size());
  for (size_t k = 0; k < marks.size(); ++k) byCover[k] = k;
  std::sort(byCover.begin(), byCover.end(), [&](size_t a, size_t b) { return marks[a].coveredFrom > marks[b].coveredFrom; });
  Covers covers;
  size_t above = kept.size();
  auto hidden = [&](const DrawList::Command* c) {
    if (!c) return true;
    PixelRect touched = c->bounds.Intersect(frame);
    return touched.Empty() || (DrawsPixels(*c) && covers.Hide(touched));
  };
  for (size_t k : byCover) {
    Mark& mark = marks[k];
    for (; above > mark.coveredFrom; --above)
      if (kept[above - 1]) covers.Add(now[above - 1].opaque.Intersect(frame));
    if (hidden(mark.now) && hidden(mark.then)) mark.now = mark.then = nullptr;
  }
}

template <typename T>
bool SameRange(const std::vector<T>& a, uint32_t firstA, const std::vector<T>& b, uint32_t firstB,
               uint32_t count) {
  // Compares bytes, not values: 0.0 and -0.0 differ, which at worst repaints something unchanged.
  // An empty range is equal without touching the arrays.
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

// The reference points into commands_ and holds only until the next command is added.
DrawList::Command& DrawList::Add(Kind kind, PixelRect clip, const MaskBuffer* mask, MaskTest test) {
  Command& c = commands_.emplace_back();
  c.kind = kind;
  c.clip = clip;
  c.mask = const_cast<MaskBuffer*>(mask);  // only stamps and mask clears write through it
  // Without a mask the test has no meaning; storing None keeps two such commands equal in Same.
  c.test = mask ? test : MaskTest::None;
  return c;
}

void DrawList::Sample(Command& c, const TextureSampling& sampling) {
  c.texture = sampling.texture;
  c.wrap = sampling.wrap;
  c.filter = sampling.filter;
  if (c.texture) {
    // The id and version are noted at recording time, so Same can tell that a texture's version
    // moved on between two lists.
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
  // The stride is 8 floats, the size of a whole vertex, so only the positions are read.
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
  // An opaque fill writes its colour over whatever lies under it (the loading screen's backdrop).
  if (c.test == MaskTest::None && Color32::From(color).a == 255) c.opaque = FilledRectangle(points, clip);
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

// Offsets are not compared, since equal commands may keep their data at different places in the
// two lists. Bounds are left out too: they follow from the clip and the corners, which are
// compared.
bool DrawList::Same(const Command& a, const DrawList& other, const Command& b) const {
  if (a.kind != b.kind || a.test != b.test || a.wrap != b.wrap || a.filter != b.filter ||
      !(a.clip == b.clip) || a.mask != b.mask || a.textureId != b.textureId ||
      a.textureVersion != b.textureVersion || !(a.color == b.color) || a.cutoff != b.cutoff ||
      a.count != b.count || a.indexCount != b.indexCount)
    return false;
  if (a.kind == Kind::Fill) return SameRange(points_, a.first, other.points_, b.first, a.count);
  // Clears have counts of 0, so both ranges match and the fields above decide.
  return SameRange(vertices_, a.first, other.vertices_, b.first, a.count) &&
         SameRange(indices_, a.firstIndex, other.indices_, b.firstIndex, a.indexCount);
}

std::vector<PixelRect> DrawList::Changes(const DrawList& before, PixelRect frame, size_t lead,
                                         size_t count) const {
  const auto& now = commands_;
  const auto& then = before.commands_;
  // Alike at both ends; what lies between changed (when the counts agree, command by command).
  size_t n = std::min(count, now.size()), m = std::min(count, then.size());
  size_t head = std::min({lead, n, m});
  size_t tail = 0;
  while (tail < n - head && tail < m - head &&
         Same(now[n - 1 - tail], before, then[m - 1 - tail]))
    ++tail;
  // A command drawn alike in both frames at the same place among the others.
  std::vector<uint8_t> kept(n, 0);
  std::fill(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(head), 1);
  std::fill(kept.end() - static_cast<std::ptrdiff_t>(tail), kept.end(), 1);
  std::vector<Mark> marks;
  if (n == m) {
    for (size_t i = head; i < n - tail; ++i) {
      if (Same(now[i], before, then[i])) kept[i] = 1;
      else marks.push_back({&now[i], &then[i], i + 1});
    }
  } else {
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
        kept[i++] = 1, ++j;
      } else if (size_t gone = found(i, j, true)) {
        for (size_t k = 0; k < gone; ++k) marks.push_back({nullptr, &then[j++], i});
      } else if (size_t come = found(i, j, false)) {
        for (size_t k = 0; k < come; ++k, ++i) marks.push_back({&now[i], nullptr, i + 1});
      } else {
        marks.push_back({&now[i], &then[j++], i + 1});
        ++i;
      }
    }
    for (; i < endNow; ++i) marks.push_back({&now[i], nullptr, i + 1});
    for (; j < endThen; ++j) marks.push_back({nullptr, &then[j], endNow});
  }
  DropHidden(marks, now, kept, frame);
  std::vector<PixelRect> changed;
  for (const Mark& mark : marks) {
    if (mark.now) AddRectangle(changed, mark.now->bounds.Intersect(frame));
    if (mark.then) AddRectangle(changed, mark.then->bounds.Intersect(frame));
  }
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
  Covers covers;
  for (size_t i = to; i-- > 0;) {
    const Command& c = commands_[i];
    if (!DrawsPixels(c)) continue;
    PixelRect touched = c.bounds.Intersect(area);
    if (touched.Empty()) continue;
    Covered& covered = hidden[i];
    if (covers.Hide(touched)) {
      covered.whole = true;
      continue;
    }
    covers.Parts(touched, [&](const PixelRect& part) { covered.by[covered.count++] = part; });
    covers.Add(c.opaque.Intersect(area));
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
