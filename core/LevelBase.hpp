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

  virtual void BeginLevel() {}
  virtual void EndLevel() {}
  // Shows hintObj; overrides that add hint content call this too.
  virtual void ShowHint();

  // Takes the level's row of the texts sheet, if any, and hides the tick and the hint.
  void InitLocalized();
  void Warning();
  void Success();
  // Authoring aid: the sprite of the direct child named "tick".
  void FindTick();

  static void Reflect(TypeBuilder<LevelBase>& t);

 protected:
  // For the mechanics: once, when the level is solved.
  void CompleteLevel();

};
