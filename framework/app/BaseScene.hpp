#pragma once
// A scene's back-key handling: a stack of the closable popups now open (BackObj). When the back
// key (Escape) is released, the topmost popup closes if it allows it, or, with none open, the
// scene runs its own back action. The stack belongs to the running game and is emptied when the
// scene component goes away.
//
// Scene changes are remembered: leaving a scene that has a BaseScene for another one stores
// "PrevOf<new scene>" = the scene left, which LoadPrevScene goes back to.

#include <functional>
#include <string>
#include <vector>

#include "platform/runtime/Component.hpp"

template <typename T>
class TypeBuilder;

namespace Korvan {

class BackObj;

class BaseScene : public Behaviour {
 public:
  static constexpr const char* keyScene = "PrevOf";

  bool isLockEscape = false;

  virtual void ProcessBackBtn();
  // The scene's own back action, with no popup open: nothing by default.
  virtual void OnBaseBack() {}

  static void AddNewBackObj(BackObj* backObj);
  // Pops the topmost entry; when that empties the stack, OnStackEmpty.
  static void Remove();
  // Takes one popup's entry off the stack wherever it is (it is closing); OnStackEmpty when that
  // empties the stack. False when it was not on the stack.
  static bool Remove(const BackObj* backObj);
  static void OnStackEmpty();
  // Run when the stack becomes empty through Remove.
  static std::function<void()>& actionStackEmty();
  // The open popups, topmost last.
  static std::vector<BackObj*> backObjs();

  // The scene the active one was entered from, or "" when none is stored.
  std::string PrevScene() const;
  // Goes back to PrevScene (that change is not stored as a new "PrevOf"); quits with none.
  void LoadPrevScene();

  static void Reflect(TypeBuilder<BaseScene>& t);

 protected:
  void Start() override;
  void OnEnable() override;
  void Update() override;
  void OnDisable() override;
  void OnDestroy() override;

 private:
  void LogStart() const;
};

}  // namespace Korvan
