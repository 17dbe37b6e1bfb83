/*
 * Takes a level from its texts to its win. InitLocalized runs once the level object exists and
 * before BeginLevel, so a mechanic starts with its final texts. When the mechanic finds the level
 * solved it calls CompleteLevel, which shows the tick, ends the mechanic and passes titleWin to
 * LevelManager, where the progress moves on.
 */
#include "core/LevelBase.hpp"

#include "common/SoundManager.hpp"
#include "common/VibrateManager.hpp"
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
  // The lookup takes the number out of the object's name, so "Level 12(Clone)" reads row 12.
  // Without a row the authored texts stay.
  LocalizeManager::Instance()->GetDataLevel(gameObject().name(), row);
  if (row) {
    title = row->title;
    tileHint = row->hint;
    titleWin = row->textWin;
  }
  if (tick) tick->gameObject().SetActive(false);
  if (hintObj) hintObj->SetActive(false);
}

void LevelBase::Warning() { VibrateManager::Instance()->Haptic(HapticKind::Failure); }

void LevelBase::Success() { VibrateManager::Instance()->Haptic(HapticKind::SoftImpact); }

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
    SpriteRenderer& mark = *tick;
    mark.gameObject().SetActive(true);
    // Scale and alpha are read before they are zeroed, because the tweens must end at the authored
    // values.
    Vector3 scale = mark.transform().localScale();
    float alpha = mark.color.a;
    mark.transform().SetLocalScale(Vector3{});
    Tweens::Scale(mark.transform(), scale, 0.5f).SetEase(Ease::OutBack);
    mark.color.a = 0;
    Ref<SpriteRenderer> held(&mark);
    Tweens::Fade(mark, alpha, 0.25f).OnComplete([held] {
      // The mark fades in over 0.25 s, stays for 2 s and fades out over 0.25 s, 2.5 s in all.
      if (held) Tweens::Fade(*held, 0, 0.25f).SetDelay(2);
    });
  }
  // The mechanic ends before the manager advances the index and tells its listeners.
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
      .Method("ShowHint", &LevelBase::ShowHint)
      .Method("FindTick", &LevelBase::FindTick);
}

REGISTER_COMPONENT(LevelBase)
