#pragma once
// The HUD over a level: the level number and question, the hint button, the Brain counter and
// the free-Brain button, and the hand that points at the hint button.
#include <any>
#include <vector>

#include "platform/runtime/Event.hpp"
#include "platform/ui/Text.hpp"
#include "ui/UIPopup.hpp"

template <typename T>
class TypeBuilder;
class HintButton;

class MainPopup : public UIPopup {
 public:
  static constexpr const char* kHandPath = "Tutorial/Hand";

  Ref<Text> levelLabel;
  Ref<Text> levelTitle;
  Ref<GameObject> adsButton;
  Ref<GameObject> hintButton;
  Ref<GameObject> hitMask;
  Ref<GameObject> hintEffect;
  bool isBuyHint = false;
  Ref<GameObject> freeCoinPos;

  // [0] the level-number line, [1] the title.
  UIPopup* Init(const std::vector<std::any>& param) override;
  // Its labels as Init will show `line` and `title`.
  void ListAhead(const std::string& line, const std::string& title, std::vector<TextAhead>& texts) const;
  void CheckHint();
  void ShowTutorial();
  void ShowTutorial2() {}
  // Press handlers of the hint and free-Brain buttons.
  void ShowHint();
  void GetFreeBrain();

  static void Reflect(TypeBuilder<MainPopup>& t);

 protected:
  void Start() override;
  void OnDestroy() override;

 private:
  void OpenHint();
  // The hint button's looks; null when it is not set up.
  HintButton* Hint() const;
  EventToken brainToken_{};
};
