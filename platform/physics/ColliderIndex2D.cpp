/*
 * Finds the 2D colliders that touch a circle, through a uniform grid over their world boxes. Each
 * query first brings the index up to date: after a frame start or a change of the set's version,
 * the shapes are gathered again in order of precedence and spread over cells. A shape's place in
 * that order is its index in the entries, the shape list, the visit marks and the cells, so the
 * lowest index is the foremost hit. Queries write to this shared state, so two must not run at
 * once.
 */
#include "platform/physics/ColliderIndex2D.hpp"

#include <algorithm>
#include <cmath>
#include <limits>

#include "platform/engine/Engine.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/render/SpriteRenderer.hpp"

namespace {

// Cells per axis; with about one cell per shape this covers the scenes of a level many times over.
constexpr int kMaxCellsPerAxis = 256;
// A shape over more cells than this (a full-screen backdrop) is tested on every query instead.
constexpr int kMaxCellsPerShape = 16;

bool Finite(const Box2D& b) {
  return std::isfinite(b.min.x) && std::isfinite(b.min.y) && std::isfinite(b.max.x) &&
         std::isfinite(b.max.y);
}

bool InMask(int layer, int mask) {
  // This mask also admits layers outside 0 to 31, which have no bit.
  if (mask == Physics2D::kAllLayers) return true;
  // The range is tested first because a shift by a negative count or by 32 is undefined. Layer 3
  // with mask 8 passes: 8 >> 3 is 1.
  return layer >= 0 && layer < 32 && ((static_cast<unsigned>(mask) >> layer) & 1u) != 0;
}

// The cells [first, last] that the span [lo, hi] covers; all of them when the span is not a number.
void CellSpan(float lo, float hi, double origin, double perCell, int count, int& first, int& last) {
  double a = std::floor((lo - origin) * perCell), b = std::floor((hi - origin) * perCell);
  // Written negated so that a NaN on either side lands here too.
  if (!(a <= b)) {
    first = 0;
    last = count - 1;
    return;
  }
  // Clamped before the cast, since converting an out-of-range double to int is undefined. With 4
  // cells, -2 to 9 becomes 0 to 3; a span wholly outside falls on the nearest edge cell. The count
  // must be at least 1.
  first = static_cast<int>(std::clamp(a, 0.0, count - 1.0));
  last = static_cast<int>(std::clamp(b, 0.0, count - 1.0));
}

}  // namespace

ColliderIndex2D::ColliderIndex2D(Engine& engine)
    : engine_(engine), set_(engine.services().Get<ColliderSet<Collider2D>>()) {
  // A transform moved later in the same frame goes unseen unless the set's version changes too.
  frameStarted_ = engine.frameStarted.Subscribe([this] { stale_ = true; });
}

// The handler captures this, so it must not outlive the index.
ColliderIndex2D::~ColliderIndex2D() { engine_.frameStarted.Unsubscribe(frameStarted_); }

void ColliderIndex2D::Refresh() {
  if (!stale_ && gatheredVersion_ == set_.version()) return;
  Gather();
  BuildGrid();
  stale_ = false;
  gatheredVersion_ = set_.version();
}

void ColliderIndex2D::Gather() {
  const std::vector<Collider2D*>& colliders = set_.colliders();
  pending_.clear();
  matrices_.resize(colliders.size());
  for (uint32_t slot = 0; slot < colliders.size(); ++slot) {
    Collider2D* c = colliders[slot];
    if (c->IsDestroyed()) continue;
    const GameObject& object = c->gameObject();
    matrices_[slot] = c->transform().localToWorldMatrix();
    Pending p{0, 0, matrices_[slot].At(2, 3), object.sequence(), 0, slot};
    if (auto* sprite = object.GetComponent<SpriteRenderer>()) {
      p.sortingLayer = sprite->sortingLayer;
      p.sortingOrder = sprite->sortingOrder;
    }
    // Infinity puts it behind the others of its sorting layer and order.
    if (std::isnan(p.z)) p.z = std::numeric_limits<float>::infinity();  // keeps the order strict
    const auto& components = object.components();
    while (components[p.component].get() != c) ++p.component;
    pending_.push_back(p);
  }
  // Sorting layer 1, order 0 comes before layer 0, order 9; the object and component numbers
  // settle full ties the same way at each gather.
  std::sort(pending_.begin(), pending_.end(), [](const Pending& a, const Pending& b) {
    if (a.sortingLayer != b.sortingLayer) return a.sortingLayer > b.sortingLayer;
    if (a.sortingOrder != b.sortingOrder) return a.sortingOrder > b.sortingOrder;
    if (a.z != b.z) return a.z < b.z;
    if (a.object != b.object) return a.object < b.object;
    return a.component < b.component;
  });
  shapes_.Clear();
  entries_.clear();
  for (const Pending& p : pending_) {
    Collider2D* c = colliders[p.slot];
    // An entry is added only along with its shape, which keeps both lists on the same indices.
    if (c->AddWorldShape(matrices_[p.slot], shapes_))
      entries_.push_back({c, c->gameObject().layer()});
  }
}

void ColliderIndex2D::BuildGrid() {
  const size_t count = shapes_.size();
  unbounded_.clear();
  cellItems_.clear();
  visitMark_.assign(count, 0);
  visit_ = 0;

  Box2D area{};
  double extentSum = 0;
  size_t finite = 0;
  for (size_t i = 0; i < count; ++i) {
    const Box2D& b = shapes_.box(i);
    // One infinite or NaN box would spoil the area and cell size for the rest.
    if (!Finite(b)) continue;
    area = finite == 0 ? b
                       : Box2D{{std::min(area.min.x, b.min.x), std::min(area.min.y, b.min.y)},
                               {std::max(area.max.x, b.max.x), std::max(area.max.y, b.max.y)}};
    extentSum += std::max(double(b.max.x) - b.min.x, double(b.max.y) - b.min.y);
    ++finite;
  }
  double width = double(area.max.x) - area.min.x, height = double(area.max.y) - area.min.y;
  // About one cell per shape, and cells no smaller than a typical shape so that each shape
  // lands in a few cells.
  double side = finite ? std::max(std::sqrt(width * height / finite), extentSum / finite) : 0;
  // Without finite shapes, or with only points in one spot, the side is 0 and could not be divided
  // by.
  if (!(side > 0)) side = 1;
  // For 100 shapes of extent 1 over 50 by 20, the side is sqrt(1000 / 100), about 3.16, giving 16
  // columns and 7 rows.
  auto cellsAlong = [&](double length) {
    return finite
               ? static_cast<int>(std::clamp(std::ceil(length / side), 1.0, 1.0 * kMaxCellsPerAxis))
               : 0;
  };
  columns_ = cellsAlong(width);
  rows_ = cellsAlong(height);
  originX_ = area.min.x;
  originY_ = area.min.y;
  cellsPerWidth_ = width > 0 ? columns_ / width : 1 / side;
  cellsPerHeight_ = height > 0 ? rows_ / height : 1 / side;
  cellStart_.assign(static_cast<size_t>(columns_) * rows_ + 1, 0);

  // Counted first, then filled: each cell's shapes sit together in cellItems_.
  auto forCells = [&](const CellRange& r, auto&& f) {
    for (int y = r.y0; y <= r.y1; ++y)
      for (int x = r.x0; x <= r.x1; ++x) f(static_cast<size_t>(y) * columns_ + x);
  };
  shapeCells_.resize(count);
  for (size_t i = 0; i < count; ++i) {
    CellRange& r = shapeCells_[i];
    r = Finite(shapes_.box(i)) ? CellsOf(shapes_.box(i)) : CellRange{0, -1, 0, -1};
    // A 4 by 4 range still goes into the grid, 17 by 1 does not. The emptied range makes both
    // passes skip the shape.
    if (r.x1 < r.x0 || (r.x1 - r.x0 + 1) * (r.y1 - r.y0 + 1) > kMaxCellsPerShape) {
      unbounded_.push_back(static_cast<uint32_t>(i));
      r = {0, -1, 0, -1};
    }
    forCells(r, [&](size_t cell) { ++cellStart_[cell + 1]; });
  }
  // Counts sit one place up, so summing turns them into starts: 2, 0 and 3 shapes give 0, 2, 2, 5.
  for (size_t c = 1; c < cellStart_.size(); ++c) cellStart_[c] += cellStart_[c - 1];
  cellItems_.resize(cellStart_.back());
  // A separate write cursor per cell leaves the starts intact for queries.
  cellFill_.assign(cellStart_.begin(), cellStart_.end() - 1);
  for (size_t i = 0; i < count; ++i)
    forCells(shapeCells_[i],
             [&](size_t cell) { cellItems_[cellFill_[cell]++] = static_cast<uint32_t>(i); });
}

// Shapes and queries share this mapping, which keeps order, so boxes that overlap meet in at least
// one cell.
ColliderIndex2D::CellRange ColliderIndex2D::CellsOf(const Box2D& box) const {
  CellRange r{};
  CellSpan(box.min.x, box.max.x, originX_, cellsPerWidth_, columns_, r.x0, r.x1);
  CellSpan(box.min.y, box.max.y, originY_, cellsPerHeight_, rows_, r.y0, r.y1);
  return r;
}

// Calls hit once per matching shape, in grid order; callers restore precedence.
template <typename Hit>
void ColliderIndex2D::Visit(Vector2 center, float radius, int layerMask, Hit&& hit) {
  Refresh();
  // Refuses negative and NaN radii; zero asks about a point.
  if (!(radius >= 0)) return;
  Box2D query{center - Vector2{radius, radius}, center + Vector2{radius, radius}};
  if (++visit_ == 0) {  // wrapped: forget the old marks
    std::fill(visitMark_.begin(), visitMark_.end(), 0);
    visit_ = 1;
  }
  auto test = [&](uint32_t i) {
    // A shape spanning several cells comes up once for each.
    if (visitMark_[i] == visit_) return;
    visitMark_[i] = visit_;
    const Entry& e = entries_[i];
    // Cheap tests go first; a collider may have been destroyed since the gather.
    if (InMask(e.layer, layerMask) && shapes_.box(i).Overlaps(query) &&
        shapes_.Overlaps(i, center, radius) && !e.collider->IsDestroyed())
      hit(i);
  };
  for (uint32_t i : unbounded_) test(i);
  // No finite shape means no cells to look in.
  if (columns_ == 0) return;
  CellRange cells = CellsOf(query);
  for (int y = cells.y0; y <= cells.y1; ++y)
    for (int x = cells.x0; x <= cells.x1; ++x) {
      size_t cell = static_cast<size_t>(y) * columns_ + x;
      for (uint32_t k = cellStart_[cell]; k < cellStart_[cell + 1]; ++k) test(cellItems_[k]);
    }
}

Collider2D* ColliderIndex2D::First(Vector2 center, float radius, int layerMask) {
  // Larger than any index, so a query without hits returns null.
  uint32_t best = std::numeric_limits<uint32_t>::max();
  Visit(center, radius, layerMask, [&](uint32_t i) { best = std::min(best, i); });
  return best < entries_.size() ? entries_[best].collider : nullptr;
}

std::vector<Collider2D*> ColliderIndex2D::All(Vector2 center, float radius, int layerMask) {
  std::vector<uint32_t> hits;
  Visit(center, radius, layerMask, [&](uint32_t i) { hits.push_back(i); });
  // Hits 7, 2, 5 become 2, 5, 7, foremost first.
  std::sort(hits.begin(), hits.end());
  std::vector<Collider2D*> out;
  out.reserve(hits.size());
  for (uint32_t i : hits) out.push_back(entries_[i].collider);
  return out;
}
