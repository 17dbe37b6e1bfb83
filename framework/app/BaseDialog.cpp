/*
 * Runs a dialog's life from enabling to destruction. Enabling puts a stacked dialog on the shared
 * stack, starts its appearance and then picks its sorting order from that stack; disabling runs
 * the one-time close action. Derived dialogs that override these hooks must call the base versions
 * to keep this.
 */
#include "framework/app/BaseDialog.hpp"

#include <utility>

#include "platform/content/Reflect.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/ui/TweenShortcuts.hpp"

namespace Korvan {

namespace {

constexpr float kAppearSeconds = 0.5f;

struct DialogStack {
  std::vector<Ref<BaseDialog>> dialogs;
};

}  // namespace

std::vector<Ref<BaseDialog>>& BaseDialog::StackBox() {
  return Engine::Current().moduleStates().Of<DialogStack>().dialogs;
}

void BaseDialog::Awake() { canvas = GetComponent<Canvas>(); }

void BaseDialog::OnEnable() {
  if (isStack) StackBox().emplace_back(this);
  DoAppear();
  OnStart();
}

void BaseDialog::OnDisable() {
  if (!isStack) return;
  // The member is emptied before the call, so the action cannot run twice and may itself set a new
  // one.
  if (auto close = std::exchange(actionCloseBase, nullptr)) close();
}

void BaseDialog::DoAppear() {
  if (!isAnim) {
    if (OnAppearDone) OnAppearDone();
    return;
  }
  if (!mainPanel) return;
  Transform& panel = mainPanel->gameObject().transform();
  panel.SetLocalScale({0, 0, 0});
  Ref<BaseDialog> self(this);
  Tweens::Scale(panel, 1.0f, kAppearSeconds)
      .SetEase(Ease::OutBack)
      .SetUpdate(TweenUpdate::Unscaled)
      .OnComplete([self] {
        if (self && self->OnAppearDone) self->OnAppearDone();
      });
}

void BaseDialog::OnStart() {
  auto& stack = StackBox();
  if (stack.empty()) return;
  int above = 0;
  // With visible canvases at 1 and 4, above ends at 4 and this canvas gets 5.
  for (auto& dialog : stack)
    if (dialog && dialog->gameObject().activeInHierarchy() && dialog->canvas)
      above = std::max(above, dialog->canvas->sortingOrder);
  if (canvas) canvas->sortingOrder = above + 1;
}

void BaseDialog::Show() { gameObject().SetActive(true); }

void BaseDialog::Hide() { gameObject().SetActive(false); }

void BaseDialog::DestroyBox() {
  // Runs first, while the dialog still exists for the callback to use.
  if (OnCloseBox) OnCloseBox();
  Destroy(&gameObject());
}

void BaseDialog::Reflect(TypeBuilder<BaseDialog>& t) {
  t.Field("mainPanel", &BaseDialog::mainPanel)
      .Field("isAnim", &BaseDialog::isAnim)
      .Field("isStack", &BaseDialog::isStack)
      .Method("Show", &BaseDialog::Show)
      .Method("Hide", &BaseDialog::Hide)
      .Method("DestroyBox", &BaseDialog::DestroyBox);
}

}  // namespace Korvan

REGISTER_COMPONENT(Korvan::BaseDialog)
