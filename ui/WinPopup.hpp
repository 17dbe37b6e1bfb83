#pragma once
// The popup after a solved level: types the win text over a celebration and leads on to the
// next level.
#include <any>
#include <vector>

#include "core/DataAnimation.hpp"
#include "platform/math/Vector.hpp"
#include "platform/ui/SkeletonGraphic.hpp"
#include "platform/ui/Text.hpp"
#include "ui/UIPopup.hpp"

template <typename T>
class TypeBuilder;

class WinPopup : public UIPopup {
 public:
  DataUIAnimation winAnimation;
  Ref<SkeletonGraphic> effect;  // the template, cloned on every show
  Ref<Text> titleWin;
  bool canPress = false;
  Ref<GameObject> adsButton;
  Ref<GameObject> nextButton;  // hidden until the win text has been typed out
  Vector2 nextPos{};

  // [0] the win text.
  UIPopup* Init(const std::vector<std::any>& param) override;
  void Show() override;
  void Hide() override;
  void ShowEffect();
  void CLearEffect();
  void BtnNext();
  void GetFreeBrain();

  static void Reflect(TypeBuilder<WinPopup>& t);

 private:
  // Pops the Next button in.
  void RevealNext();

  Ref<GameObject> effectClone_;
};
