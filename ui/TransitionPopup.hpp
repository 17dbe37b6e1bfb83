#pragma once
// A full-screen cover that fades in, runs an action while the screen is covered, and fades out.

#include <functional>

#include "platform/ui/Image.hpp"
#include "ui/UIPopup.hpp"

class TransitionPopup : public UIPopup {
 public:
  Ref<Image> image;
  float duration = 0.25f;

  UIPopup* Init(const std::vector<std::any>& parameters) override;
  using UIPopup::Hide;
  using UIPopup::Show;
  TransitionPopup* SetDuration(float value);
  void Show(std::function<void()> onComplete);
  void Hide(std::function<void()> onComplete);
  // Covered at `duration`, when onCenter runs; hidden again at twice that, then onComplete.
  void StartTransition(float duration, std::function<void()> onCenter = {},
                       std::function<void()> onComplete = {});

  static void Reflect(TypeBuilder<TransitionPopup>& t);

 private:
  void SetOpacity(float alpha);
};
