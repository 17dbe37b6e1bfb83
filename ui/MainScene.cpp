/*
 * Guards the scene's back key and adds a developer shortcut on top of BaseScene. A back press
 * reaches the base handling only when neither the transition cover nor the consent dialog is
 * active; otherwise it is dropped, not kept for later.
 */
#include "ui/MainScene.hpp"

#include "framework/app/ConsentDialog.hpp"
#include "framework/app/DialogManager.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/input/Input.hpp"
#include "platform/runtime/Application.hpp"
#include "ui/CheatPopup.hpp"
#include "ui/TransitionPopup.hpp"
#include "ui/UIManager.hpp"

namespace {

bool TransitionCovers() {
  // A missing manager or popup counts as not covering. Existing is not enough either: a hidden
  // cover must let the back key through, so the active state decides.
  UIManager* ui = UIManager::Instance();
  TransitionPopup* cover = ui ? ui->GetPopup<TransitionPopup>() : nullptr;
  return cover && cover->gameObject().activeInHierarchy();
}

// The consent dialog waits for an answer; the back key must not close what lies under it.
bool ConsentAsks() {
  Korvan::ConsentDialog* consent = Korvan::ConsentDialog::instance();
  return consent && consent->gameObject().activeInHierarchy();
}

}  // namespace

void MainScene::Update() {
  BaseScene::Update();
  if (Application::isDeveloperRun() && Input::GetKeyUp(KeyCode::F1))
    Korvan::DialogManager::Instance()->Open(CheatPopup::kTemplate);
}

void MainScene::ProcessBackBtn() {
  if (TransitionCovers() || ConsentAsks()) return;
  BaseScene::ProcessBackBtn();
}

void MainScene::Reflect(TypeBuilder<MainScene>& t) { t.Base<Korvan::BaseScene>(); }

REGISTER_COMPONENT(MainScene)
