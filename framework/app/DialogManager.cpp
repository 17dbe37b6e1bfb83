/*
 * Builds dialogs on demand and caches them by template path. Dialog makes or finds the instance
 * and returns it hidden; Open then shows it. The consent calls go through ConsentDialog::Setup,
 * which comes back to this cache.
 */
#include "framework/app/DialogManager.hpp"

#include "framework/app/ConsentDialog.hpp"

#include "platform/content/Instantiate.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/content/Resources.hpp"

namespace Korvan {

BaseDialog* DialogManager::Dialog(const std::string& path) {
  // A failed attempt leaves an empty entry here, so the next request for the path tries again.
  Ref<BaseDialog>& kept = dialogs_[path];
  if (!kept) {
    auto original = Resources::Load<Template>(path);
    if (!original) return nullptr;  // the load said why
    // Made under a hidden holder, so the dialog's show hooks run when it is shown, not now.
    GameObject* holder = GameObject::Create("Dialog holder");
    holder->SetActive(false);
    GameObject* made = Instantiate(*original, &holder->transform());
    BaseDialog* dialog = made ? made->GetComponent<BaseDialog>() : nullptr;
    if (made) {
      // Must come before the move out of the holder: a dialog still active itself would become
      // active in the scene as soon as it left the inactive parent.
      made->SetActive(false);
      made->transform().SetParent(nullptr, false);
    }
    Destroy(holder);
    if (!dialog) {
      Log::Error("DialogManager: the template '" + path + "' has no BaseDialog at its root; no dialog");
      if (made) Destroy(made);
      return nullptr;
    }
    DontDestroyOnLoad(made);
    kept = dialog;
  }
  // Applies to cached dialogs too, so requesting one that is on screen hides it.
  kept->gameObject().SetActive(false);
  return kept.get();
}

bool DialogManager::Open(const std::string& path) {
  BaseDialog* dialog = Dialog(path);
  if (dialog) dialog->Show();
  return dialog != nullptr;
}

Korvan::ConsentDialog* DialogManager::ConsentDialog() { return ConsentDialog::Setup(); }

void DialogManager::OpenConsentFlow() {
  if (Korvan::ConsentDialog* dialog = ConsentDialog::Setup()) dialog->Show();
}

void DialogManager::Reflect(TypeBuilder<DialogManager>&) {}

}  // namespace Korvan

REGISTER_COMPONENT(Korvan::DialogManager)
