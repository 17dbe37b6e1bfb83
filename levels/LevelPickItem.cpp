#include "levels/LevelPickItem.hpp"

#include "common/Timer.hpp"
#include "common/Utils.hpp"
#include "core/GameManager.hpp"
#include "levels/Mechanics.hpp"
#include "levels/scenery/VfxManager.hpp"
#include "platform/content/Instantiate.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Collider2D.hpp"

using Zevra::Common::SoundTable;
using Zevra::Common::Timer;

namespace {

constexpr float kTapRadius = 0.1f;

}  // namespace

void LevelPickItem::Data::SetCorrect() {
  if (isCorrectable) isCorrect_ = true;
  onClick.Invoke();
  anim.Play();
}

void LevelPickItem::Data::Reflect(StructBuilder<Data>& s) {
  s.Field("item", &Data::item)
      .Field("isCorrectable", &Data::isCorrectable)
      .Field("anim", &Data::anim)
      .Field("onClick", &Data::onClick);
}

void LevelPickItem::WinData::InvokeWin() const {
  dataAnimation.Play();
  winAction.Invoke();
}

void LevelPickItem::WinData::Reflect(StructBuilder<WinData>& s) {
  s.Field("dataAnimation", &WinData::dataAnimation).Field("winAction", &WinData::winAction);
}

void LevelPickItem::BeginLevel() {
  AssetLoad<Template> star = VfxManager::GetVfx(VfxManager::Star);
  vfx = star.asset;
  if (!vfx) Mechanics::ReportError(*this, "vfx", star.error + "; taps show no star");
  for (size_t i = 0; i < data.size(); ++i) {
    std::string field = "data[" + std::to_string(i) + "].item";
    if (!data[i].item)
      Mechanics::ReportError(*this, field, "no object is set; the entry cannot be tapped");
    else if (!data[i].item->GetComponent<Collider2D>())
      Mechanics::ReportError(*this, field,
                              "'" + data[i].item->name() +
                                  "' has no 2D collision shape; it cannot be tapped");
  }
}

void LevelPickItem::Update() {
  if (isWin || !canChoose || GameManager::IsClickOnUi() || !Input::GetMouseButtonDown(0) ||
      currentData)
    return;
  Vector3 p = Mechanics::MousePos();
  Collider2D* shape = Mechanics::Pick(p, kTapRadius);
  if (!shape) {
    if (Zevra::Common::Utils::CheckContainBound2D(GameManager::Instance()->Bounds, {p.x, p.y}))
      Warning();
    return;
  }
  for (Data& entry : data) {
    if (entry.item && &*entry.item == &shape->gameObject()) {
      Tap(entry);
      return;
    }
  }
}

void LevelPickItem::Tap(Data& entry) {
  currentData = &entry;
  entry.SetCorrect();
  if (vfx && entry.item) {
    GameObject* star = Instantiate(vfx);
    star->transform().SetPosition(entry.item->transform().position());
    star->transform().SetRotation(Quaternion::Identity());
  }
  Check();
  if (entry.isCorrectable) {
    Success();
    Mechanics::PlayClip(&SoundTable::correct);
  } else {
    Warning();
    Mechanics::PlayClip(&SoundTable::wrong);
  }
  currentData = nullptr;
}

void LevelPickItem::Check() {
  if (isWin || !Mechanics::Solved(data, isAny, [](const Data& e) { return e.IsCorrect(); })) return;
  isWin = true;
  Ref<LevelPickItem> self(this);
  Timer::DelayedCall(delayWin, [self] {
    if (!self) return;  // the level was replaced before its win came due
    self->winData.InvokeWin();
    self->CompleteLevel();
  });
}

void LevelPickItem::SetDelayChoose(float duration) {
  canChoose = false;
  Ref<LevelPickItem> self(this);
  Timer::DelayedCall(duration, [self] {
    if (self) self->canChoose = true;
  });
}

void LevelPickItem::Reflect(TypeBuilder<LevelPickItem>& t) {
  t.Base<LevelBase>()
      .Field("data", &LevelPickItem::data)
      .Field("winData", &LevelPickItem::winData)
      .Field("isAny", &LevelPickItem::isAny)
      .Field("canChoose", &LevelPickItem::canChoose)
      .Method("SetDelayChoose", &LevelPickItem::SetDelayChoose);
}

REGISTER_COMPONENT(LevelPickItem)
