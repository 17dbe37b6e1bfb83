#pragma once
// What every level has in common: its kind, its three texts, the delay before the win, the
// optional hint drawing and check mark, and the completion step that reports the win.
#include <string>
#include <string_view>

#include "core/LevelType.hpp"
#include "platform/render/SpriteRenderer.hpp"
#include "platform/runtime/Component.hpp"

template <typename T>
class TypeBuilder;

class LevelBase : public Behaviour {
 public:
  LevelType levelType = LevelType::Erase;
  std::string title = "writing something here!!!";
  std::string titleWin = "writing win text here!!!";
  std::string tileHint = "hint here!!!";
  float delayWin = 1;
  Ref<GameObject> hintObj;
  Ref<SpriteRenderer> tick;
  // The check mark shows on the object that won the level (MarkWinner) instead of where it was
  // authored.
  bool tickOnWinner = false;

  virtual void BeginLevel() {}
  // The gesture the level's tag names: swipe levels carry the dragging kind, yet ask for a swipe.
  virtual bool AsksForSwipe() const { return false; }
  virtual void EndLevel() {}
  // Shows hintObj; overrides that add hint content call this too.
  virtual void ShowHint();

  // Takes the level's row of the texts sheet, if any, and hides the tick and the hint.
  void InitLocalized();
  void Warning();
  void Success();
  // The same, with what the player sees on the object acted on (none: the haptic only): a red
  // flash and a shake, or a pop.
  void Warning(GameObject* actedOn);
  void Success(GameObject* actedOn);
  // The object whose move won the level: with tickOnWinner the check mark shows on it.
  void MarkWinner(GameObject& winner) { winner_ = Ref<GameObject>(&winner); }
  // Authoring aid: the sprite of the direct child named "tick".
  void FindTick();

  static void Reflect(TypeBuilder<LevelBase>& t);

 protected:
  // For the mechanics: once, when the level is solved.
  void CompleteLevel();

 private:
  void PlaceTickOnWinner() const;
  Ref<GameObject> winner_;
};
