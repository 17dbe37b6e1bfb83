#pragma once
// The base of the framework's dialogs: its panel pops in when shown, and each stacked dialog
// shown is drawn above every other visible stacked dialog (its canvas's sorting order).

#include <functional>
#include <vector>

#include "platform/runtime/Component.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/RectTransform.hpp"

template <typename T>
class TypeBuilder;

namespace Korvan {

class BaseDialog : public Behaviour {
 public:
  using BoxCallbackDelegate = std::function<void()>;

  BoxCallbackDelegate OnCloseBox;  // run by DestroyBox
  Ref<RectTransform> mainPanel;    // the panel that pops in
  bool isAnim = true;
  std::function<void()> OnAppearDone;
  std::function<void()> actionCloseBase;  // run once when a stacked dialog is disabled
  bool isStack = true;
  Ref<Canvas> canvas;  // the dialog's own canvas

  // Every stacked dialog, pushed each time it is enabled; destroyed and hidden ones are skipped
  // where it is read.
  static std::vector<Ref<BaseDialog>>& StackBox();

  virtual void DoAppear();
  // Puts the dialog's canvas one sorting step above the visible stacked dialogs.
  virtual void OnStart();
  virtual void Show();
  virtual void Hide();
  void DestroyBox();

  static void Reflect(TypeBuilder<BaseDialog>& t);

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
};

}  // namespace Korvan
