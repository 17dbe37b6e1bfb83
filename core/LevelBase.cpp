/*
 * Gives levels their shared steps: filling in texts, reacting to moves and playing out the win.
 * InitLocalized runs on a fresh level and hides the tick and hint that later calls switch on.
 * CompleteLevel animates the tick, runs the EndLevel hook and hands titleWin to LevelManager,
 * which advances the stored progress. MarkWinner has to come before it, or the tick stays where it
 * was authored.
 */
#include "core/LevelBase.hpp"

#include <algorithm>

#include "common/SoundManager.hpp"
#include "common/VibrateManager.hpp"
#include "core/AttemptFeedback.hpp"
#include "core/Character.hpp"
#include "core/GameManager.hpp"
#include "core/LevelManager.hpp"
#include "core/LocalizeManager.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/log/Log.hpp"
#include "platform/tween/Tweens.hpp"
#include "platform/ui/TweenShortcuts.hpp"

using Zevra::Common::SoundEx;
using Zevra::Common::SoundManager;
using Zevra::Common::VibrateManager;

void LevelBase::ShowHint() {
  if (hintObj) hintObj->SetActive(true);
}

void LevelBase::InitLocalized() {
  std::optional<LocalizeManager::LevelData> row;
  LocalizeManager::Instance()->GetDataLevel(gameObject().name(), row);
  // Without a row for this object's name the authored texts stay.
  if (row) {
    title = row->title;
    tileHint = row->hint;
    titleWin = row->textWin;
  }
  if (tick) tick->gameObject().SetActive(false);
  if (hintObj) hintObj->SetActive(false);
}

void LevelBase::Warning() {
  VibrateManager::Instance()->Haptic(HapticKind::Failure);
  Character::AllIn(gameObject(), &Character::Puzzle);
}

void LevelBase::Success() {
  VibrateManager::Instance()->Haptic(HapticKind::SoftImpact);
  Character::AllIn(gameObject(), &Character::Cheer);
}

void LevelBase::Warning(GameObject* actedOn) {
  Warning();
  if (actedOn) AttemptFeedback::Refuse(*actedOn);
}

void LevelBase::Success(GameObject* actedOn) {
  Success();
  if (actedOn) AttemptFeedback::Pop(*actedOn);
}

void LevelBase::PlaceTickOnWinner() const {
  if (!tickOnWinner || !winner_ || !tick) return;
  // A badge on a top corner of the largest picture the winner shows (the right one unless it
  // leaves the play area), so the answer itself stays readable.
  std::optional<Bounds> shown;
  for (SpriteRenderer* sprite : winner_->GetComponentsInChildren<SpriteRenderer>()) {
    if (!sprite->sprite) continue;
    Bounds b = sprite->bounds();
    // The strict comparison keeps the first of equally large pictures.
    if (!shown || b.size.x * b.size.y > shown->size.x * shown->size.y) shown = b;
  }
  Transform& mark = tick->transform();
  Vector3 at = winner_->transform().position();
  Vector3 half = tick->bounds().extents();
  const Bounds& area = GameManager::Instance()->Bounds;
  // Inset by half the tick so that all of it stays inside; Max keeps hi from falling below lo,
  // which std::clamp requires, when the tick is larger than the area. With x from -3 to 3 and a
  // half width of 0.5 the limits are -2.5 and 2.5; a picture spanning 1 to 2.8 passes 2.5, so the
  // tick takes its left edge, 1.
  Vector3 lo = area.min() + half, hi = Vector3::Max(lo, area.max() - half);
  if (shown) at = {shown->max().x > hi.x ? shown->min().x : shown->max().x, shown->max().y, 0};
  mark.SetPosition({std::clamp(at.x, lo.x, hi.x), std::clamp(at.y, lo.y, hi.y), mark.position().z});
}

void LevelBase::FindTick() {
  for (Transform* child : transform().children()) {
    if (child->gameObject().name() != "tick") continue;
    tick = child->gameObject().GetComponent<SpriteRenderer>();
    return;
  }
}

void LevelBase::CompleteLevel() {
  if (hintObj) hintObj->SetActive(false);
  if (tick) {
    // Has to precede the zeroing of the scale, since it reads the tick's bounds.
    PlaceTickOnWinner();
    SpriteRenderer& mark = *tick;
    mark.gameObject().SetActive(true);
    Vector3 scale = mark.transform().localScale();
    float alpha = mark.color.a;
    mark.transform().SetLocalScale(Vector3{});
    Tweens::Scale(mark.transform(), scale, 0.5f).SetEase(Ease::OutBack);
    mark.color.a = 0;
    // The fade-out starts from a later callback, when the level may already be destroyed, so the
    // tick is held by a Ref and tested there.
    Ref<SpriteRenderer> held(&mark);
    Tweens::Fade(mark, alpha, 0.25f).OnComplete([held] {
      if (held) Tweens::Fade(*held, 0, 0.25f).SetDelay(2);
    });
  }
  Character::AllIn(gameObject(), &Character::Win);
  // The hook runs while the stored progress still names this level.
  EndLevel();
  LevelManager::Instance()->CompleteLevel(titleWin);
  if (auto table = SoundManager::Instance()->SoundTable()) {
    SoundEx::Play(table->clap, 1);
    SoundEx::Play(table->levelComplete, 1);
  }
}

void LevelBase::Reflect(TypeBuilder<LevelBase>& t) {
  t.Field("levelType", &LevelBase::levelType)
      .Field("title", &LevelBase::title)
      .Field("titleWin", &LevelBase::titleWin)
      .Field("tileHint", &LevelBase::tileHint)
      .Field("delayWin", &LevelBase::delayWin)
      .Field("hintObj", &LevelBase::hintObj)
      .Field("tick", &LevelBase::tick)
      .Field("tickOnWinner", &LevelBase::tickOnWinner)
      .Method("ShowHint", &LevelBase::ShowHint)
      .Method("FindTick", &LevelBase::FindTick);
}

REGISTER_COMPONENT(LevelBase)
