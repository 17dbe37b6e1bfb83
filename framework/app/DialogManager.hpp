#pragma once
// Hands out the framework's dialogs by template path (PathPrefabs): each is made once from its
// template, kept hidden and across scene loads, and given out again until it is destroyed.

#include <map>
#include <string>

#include "framework/app/BaseDialog.hpp"
#include "framework/app/Singleton.hpp"
#include "platform/log/Log.hpp"
#include "platform/runtime/TypeName.hpp"

template <typename T>
class TypeBuilder;

namespace Korvan {

class ConsentDialog;

class DialogManager : public Singleton<DialogManager> {
 public:
  // The dialog of the template at `path`, hidden; null, after one error line, when the template
  // is missing or its root has no BaseDialog.
  BaseDialog* Dialog(const std::string& path);
  // The same, when the dialog is a T.
  template <typename T>
  T* Dialog(const std::string& path);
  // Shows the dialog; false when there is none.
  bool Open(const std::string& path);
  // The consent dialog, hidden (ConsentDialog::Setup).
  Korvan::ConsentDialog* ConsentDialog();
  // Offers the consent dialog again, for example from a settings menu.
  void OpenConsentFlow();

  static void Reflect(TypeBuilder<DialogManager>& t);

 private:
  std::map<std::string, Ref<BaseDialog>> dialogs_;
};

template <typename T>
T* DialogManager::Dialog(const std::string& path) {
  BaseDialog* dialog = Dialog(path);
  if (!dialog) return nullptr;
  if (T* typed = dynamic_cast<T*>(dialog)) return typed;
  Log::Error("DialogManager: the dialog of '" + path + "' is a " + dialog->TypeName() + ", not a " +
             TypeNameOf<T>() + "; no dialog");
  return nullptr;
}

}  // namespace Korvan
