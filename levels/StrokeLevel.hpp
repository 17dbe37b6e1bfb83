#pragma once
// What draw and multi-draw levels share: one stroke recorded as a polyline while the finger is
// down (a point each time the finger gets more than `space` away from the last one), judged on
// release by the mechanic, and emptied; the optional end points it must join; the hint's preview;
// and the win.
#include <string_view>

#include "core/DataAnimation.hpp"
#include "core/LevelBase.hpp"
#include "platform/content/AuthoredEvent.hpp"
#include "platform/math/Bounds.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/LineRenderer.hpp"

template <typename S>
class StructBuilder;

class StrokeLevel : public LevelBase {
 public:
  // What the level shows once won.
  struct WinData {
    DataAnimation dataAnimation;
    AuthoredEvent winAction;

    void InvokeWin() const;
    static void Reflect(StructBuilder<WinData>& s);
  };

  float space = 0.1f;
  float minPoint = 0;
  bool isConnect = false;
  Vector2 start;
  Vector2 end;
  float rangeConnect = 0;
  Ref<LineRenderer> lineRenderer;
  Ref<GameObject> preview;
  Ref<Camera> cam;
  Vector2 oldPos;
  int indexPoint = 0;
  WinData winData;
  bool isWin = false;

  StrokeLevel() { levelType = LevelType::Draw; }

  void BeginLevel() override;
  void ShowHint() override;
  void AddPoint(Vector2 pos);
  Vector2 MousePos() const;
  // Both ends of the stroke within rangeConnect of start and end, in either direction.
  bool InRange() const;
  // Judges the stroke just released.
  virtual void CheckCorrect() = 0;
  void Win();

  static void Reflect(TypeBuilder<StrokeLevel>& t);

 protected:
  void Update() override;
  // The fields the mechanic needs beyond the stroke's, each reported when missing.
  virtual void ReportAuthoring() const = 0;
  // Stroke points inside the box, logged as "inside/count".
  int CountInside(const Bounds& box) const;
  // The three criteria: more than half of the points inside, at least minPoint points, and the
  // end points joined when isConnect asks for it.
  bool Passes(int inside) const;
  int PointCount() const { return lineRenderer ? lineRenderer->positionCount() : 0; }
};
