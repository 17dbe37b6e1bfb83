#pragma once
// Draw one stroke: it wins when more than half of its points lie in the target's box, it has at
// least minPoint points and, when asked, it joins the two end points. A failed stroke costs the
// failure haptic only.
#include "levels/StrokeLevel.hpp"
#include "platform/physics/Collider2D.hpp"

class LevelDraw : public StrokeLevel {
 public:
  // The target: its axis-aligned world box is what the stroke is measured against.
  Ref<Collider2D> collider2D;

  void CheckCorrect() override;

  static void Reflect(TypeBuilder<LevelDraw>& t);

 protected:
  void ReportAuthoring() const override;
};
