#pragma once
// Several strokes, one per target area; each is judged like a draw level's stroke. A stroke that
// passes marks its area done and plays the area's animations; the level is won when every area
// is done. In sequence mode the areas go in array order; in free order a stroke marks the first
// area, in array order, that is not done yet and that it passes.
#include <vector>

#include "levels/StrokeLevel.hpp"
#include "platform/physics/Collider2D.hpp"

class LevelMultiDraw : public StrokeLevel {
 public:
  // One target area.
  struct Data {
    Ref<Collider2D> col;
    std::vector<DataAnimation> dataAnimation;

    bool IsCorrect() const { return isCorrect_; }
    void SetCorrect();
    static void Reflect(StructBuilder<Data>& s);

   private:
    bool isCorrect_ = false;
  };

  std::vector<Data> data;
  bool isSequence = false;
  // Sequence mode: the area expected next.
  int currentIndexData = 0;

  void CheckCorrect() override;
  // Wins once every area is done.
  void CheckWin();

  static void Reflect(TypeBuilder<LevelMultiDraw>& t);

 protected:
  void ReportAuthoring() const override;

 private:
  // Whether the stroke passes the area (a missing shape is never passed).
  bool PassesArea(const Data& area);
};
