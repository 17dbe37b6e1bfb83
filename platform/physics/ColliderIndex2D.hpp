#pragma once
// What the 2D queries read, one per engine: the world shapes of every enabled collider, stored in
// query order (so the lowest index is the first result), and a uniform grid over their boxes.
// Gathered again on the first query after a frame starts, after the collider set changed, or when
// marked stale.

#include <cstdint>
#include <vector>

#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Shape2D.hpp"
#include "platform/runtime/Event.hpp"

class Engine;

class ColliderIndex2D {
 public:
  explicit ColliderIndex2D(Engine& engine);
  ~ColliderIndex2D();
  ColliderIndex2D(const ColliderIndex2D&) = delete;
  ColliderIndex2D& operator=(const ColliderIndex2D&) = delete;

  void MarkStale() { stale_ = true; }
  Collider2D* First(Vector2 center, float radius, int layerMask);
  std::vector<Collider2D*> All(Vector2 center, float radius, int layerMask);

 private:
  struct Entry {
    Collider2D* collider;
    int layer;
  };
  struct CellRange {
    int x0, x1, y0, y1;
  };
  // A collider's place in the query order.
  struct Pending {
    int sortingLayer, sortingOrder;
    float z;
    uint64_t object;
    uint32_t component;  // on its object
    uint32_t slot;       // in the set
  };

  void Refresh();
  void Gather();
  void BuildGrid();
  CellRange CellsOf(const Box2D& box) const;
  // Calls `hit(index)` once for each shape touching the circle that the mask lets through.
  template <typename Hit>
  void Visit(Vector2 center, float radius, int layerMask, Hit&& hit);

  Engine& engine_;
  ColliderSet<Collider2D>& set_;
  EventToken frameStarted_;
  bool stale_ = true;
  uint64_t gatheredVersion_ = 0;

  // Kept between gatherings so that a frame's first query does not allocate.
  std::vector<Pending> pending_;
  std::vector<Matrix4x4> matrices_;  // by slot
  std::vector<CellRange> shapeCells_;
  std::vector<uint32_t> cellFill_;

  ShapeList2D shapes_;
  std::vector<Entry> entries_;  // beside shapes_, same index
  // The grid: shapes of cell c are cellItems_[cellStart_[c] .. cellStart_[c + 1]).
  double originX_ = 0, originY_ = 0, cellsPerWidth_ = 1, cellsPerHeight_ = 1;  // per unit
  int columns_ = 0, rows_ = 0;
  std::vector<uint32_t> cellStart_, cellItems_;
  std::vector<uint32_t> unbounded_;  // too big for the grid (or not finite): tested every time
  // A shape in several cells is tested once per query.
  std::vector<uint32_t> visitMark_;
  uint32_t visit_ = 0;
};
