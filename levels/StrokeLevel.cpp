/*
 * Records a stroke into the line renderer and hands it to the derived mechanic when the finger
 * lifts. Update moves the anchor oldPos along with the finger and adds points through AddPoint; on
 * release CheckCorrect can use CountInside and Passes on the recorded points before they are
 * cleared. indexPoint mirrors the line's point count, so the two must change together.
 */
#include "levels/StrokeLevel.hpp"

#include <string>

#include "core/GameManager.hpp"
#include "levels/Mechanics.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/input/Input.hpp"
#include "platform/log/Log.hpp"

void StrokeLevel::WinData::InvokeWin() const {
  dataAnimation.Play();
  winAction.Invoke();
}

void StrokeLevel::WinData::Reflect(StructBuilder<WinData>& s) {
  s.Field("dataAnimation", &WinData::dataAnimation).Field("winAction", &WinData::winAction);
}

void StrokeLevel::BeginLevel() {
  cam = Camera::main();
  if (preview) preview->SetActive(false);
  if (!lineRenderer) Mechanics::ReportError(*this, "lineRenderer", "not set: no stroke can be drawn; the level cannot be won");
  ReportAuthoring();
}

void StrokeLevel::ShowHint() {
  LevelBase::ShowHint();
  if (preview) preview->SetActive(true);
}

void StrokeLevel::AddPoint(Vector2 pos) {
  ++indexPoint;
  // The line has to grow before the new last slot can be written.
  lineRenderer->SetPositionCount(indexPoint);
  lineRenderer->SetPosition(indexPoint - 1, Vector3(pos.x, pos.y, 0));
}

Vector2 StrokeLevel::MousePos() const { return Vector2(Mechanics::MousePos(cam.get())); }

bool StrokeLevel::InRange() const {
  const std::vector<Vector3>& points = lineRenderer->positions;
  if (points.empty()) return false;
  Vector2 first(points.front()), last(points.back());
  auto near = [this](Vector2 a, Vector2 b) { return Vector2::Distance(a, b) <= rangeConnect; };
  // The second pair accepts a stroke drawn from end to start.
  return (near(first, start) && near(last, end)) || (near(first, end) && near(last, start));
}

void StrokeLevel::Win() {
  winData.InvokeWin();
  isWin = true;
  if (preview) preview->SetActive(false);
  CompleteLevel();
}

void StrokeLevel::Update() {
  if (GameManager::IsClickOnUi() || isWin || !lineRenderer) return;
  // Without this, the first distance would be measured from the origin left by the last release,
  // and a false point would be added.
  if (Input::GetMouseButtonDown(0)) oldPos = MousePos();
  if (Input::GetMouseButton(0)) {
    Vector2 now = MousePos();
    // With space 0.1, a finger creeping 0.04 per frame leaves the anchor in place for two frames
    // and records it on the third, at 0.12.
    if (Vector2::Distance(now, oldPos) > space) {
      // The anchor just left is recorded: the last stretch of a stroke never is.
      AddPoint(oldPos);
      oldPos = now;
    }
  }
  if (Input::GetMouseButtonUp(0)) {
    // Judging comes before the reset because the criteria read the points that the reset removes.
    CheckCorrect();
    indexPoint = 0;
    oldPos = {};
    if (lineRenderer) lineRenderer->SetPositionCount(0);
  }
}

int StrokeLevel::CountInside(const Bounds& box) const {
  int inside = 0;
  // Points are tested at z = 0, so the box must span that plane to contain any of them.
  for (const Vector3& p : lineRenderer->positions)
    if (box.Contains(Vector3(p.x, p.y, 0))) ++inside;
  Log::Info(std::to_string(inside) + "/" + std::to_string(PointCount()));
  return inside;
}

bool StrokeLevel::Passes(int inside) const {
  int n = PointCount();
  // Six points of ten pass and five do not. With no points 0 / 0 is not a number, the comparison
  // is false, and InRange is never reached, which matters because it uses lineRenderer unchecked.
  return static_cast<float>(inside) / static_cast<float>(n) > 0.5f &&
         static_cast<float>(n) >= minPoint && (!isConnect || InRange());
}

void StrokeLevel::Reflect(TypeBuilder<StrokeLevel>& t) {
  t.Base<LevelBase>()
      .Field("space", &StrokeLevel::space)
      .Field("minPoint", &StrokeLevel::minPoint)
      .Field("isConnect", &StrokeLevel::isConnect)
      .Field("start", &StrokeLevel::start)
      .Field("end", &StrokeLevel::end)
      .Field("rangeConnect", &StrokeLevel::rangeConnect)
      .Field("lineRenderer", &StrokeLevel::lineRenderer)
      .Field("preview", &StrokeLevel::preview)
      .Field("winData", &StrokeLevel::winData);
}
