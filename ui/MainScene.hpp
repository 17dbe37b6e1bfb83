#pragma once
// The game scene's back handling: the back key closes the topmost closable popup, and is ignored
// while a transition covers the screen or the consent dialog asks. In a developer run, F1 opens
// the level-select panel.

#include "framework/app/BaseScene.hpp"

template <typename T>
class TypeBuilder;

class MainScene : public Korvan::BaseScene {
 public:
  void ProcessBackBtn() override;

  static void Reflect(TypeBuilder<MainScene>& t);

 protected:
  void Update() override;
};
