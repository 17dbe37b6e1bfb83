/*
 * Turns each tap into a judgement of the object under the finger. Update filters the taps and
 * finds the listed entry, and Tap marks it, shows the star, tests for the win and gives the haptic
 * and sound. The entries, the win state and the miss mark are shared with MarkedLevel, which also
 * supplies CheckWin and MarkWinner.
 */
#include "levels/LevelPickItem.hpp"

#include "common/Utils.hpp"
#include "core/GameManager.hpp"
#include "levels/Mechanics.hpp"
#include "levels/VfxManager.hpp"
#include "platform/content/Instantiate.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Collider2D.hpp"

using Zevra::Common::SoundTable;

namespace {

constexpr float kTapRadius = 0.1f;

}  // namespace

void PickItemEntry::Reflect(StructBuilder<PickItemEntry>& s) {
  s.Field("item", &PickItemEntry::item);
  ReflectMarks(s);
}

void LevelPickItem::BeginLevel() {
  miss.Load(*this);
  AssetLoad<Template> star = VfxManager::GetVfx(VfxManager::Star);
  vfx = star.asset;
  // A missing star does not stop the level, as Tap skips the effect when vfx is empty.
  if (!vfx) Mechanics::ReportError(*this, "vfx", star.error + "; taps show no star");
  for (size_t i = 0; i < data.size(); ++i)
    Mechanics::RequireShape(*this, "data[" + std::to_string(i) + "].item", data[i].item,
                            "the entry cannot be tapped");
}

void LevelPickItem::Update() {
  if (isWin || !canChoose || GameManager::IsClickOnUi() || !Input::GetMouseButtonDown(0) ||
      currentData)
    return;
  Vector3 p = Mechanics::MousePos();
  Collider2D* shape = Mechanics::Pick(p, kTapRadius);
  if (!shape) {
    // A tap that hits no shape and lies outside the play area costs nothing.
    if (Zevra::Common::Utils::CheckContainBound2D(GameManager::Instance()->Bounds, {p.x, p.y})) {
      Warning();
      miss.Show(p);
    }
    return;
  }
  // A shape that belongs to no entry is ignored, with neither a warning nor a miss mark. An entry
  // tapped again goes through Tap again, star and sound included.
  for (Data& entry : data) {
    if (entry.item && &*entry.item == &shape->gameObject()) {
      Tap(entry);
      return;
    }
  }
}

void LevelPickItem::Tap(Data& entry) {
  currentData = &entry;
  // Called for wrong answers too; isCorrectable below decides only the winner mark, the haptic and
  // the sound.
  entry.SetCorrect();
  if (vfx && entry.item) {
    GameObject* star = Instantiate(vfx);
    star->transform().SetPosition(entry.item->transform().position());
    star->transform().SetRotation(Quaternion::Identity());
  }
  GameObject* item = entry.item.get();
  if (entry.isCorrectable && item) MarkWinner(*item);
  Check();
  if (entry.isCorrectable) {
    Success(item);
    Mechanics::PlayClip(&SoundTable::correct);
  } else {
    Warning(item);
    Mechanics::PlayClip(&SoundTable::wrong);
  }
  currentData = nullptr;
}

void LevelPickItem::Check() {
  CheckWin();
}

// canChoose is also an authored field, so a level can start closed to taps and be opened by the
// end of this delay.
void LevelPickItem::SetDelayChoose(float duration) {
  canChoose = false;
  Mechanics::AfterDelay(*this, duration, [](LevelPickItem& level) { level.canChoose = true; });
}

void LevelPickItem::Reflect(TypeBuilder<LevelPickItem>& t) {
  t.Base<MarkedLevel<PickItemEntry>>()
      .Field("canChoose", &LevelPickItem::canChoose)
      .Method("SetDelayChoose", &LevelPickItem::SetDelayChoose);
}

REGISTER_COMPONENT(LevelPickItem)
