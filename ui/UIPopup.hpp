#pragma once
// The base of every game popup. A popup in the scene is shown and hidden by activation; a popup
// that is a template (kept inactive in the scene) is copied to be shown and the copy destroyed
// when it hides.

#include <any>
#include <string>
#include <vector>

#include "platform/runtime/Component.hpp"

template <typename T>
class TypeBuilder;

class UIPopup : public Behaviour {
 public:
  bool isInScene = true;

  // The class name, the popup's registration key ("MainPopup").
  std::string Type() const { return TypeName(); }

  // Takes the parameters of ShowPopup; returns the popup to show.
  virtual UIPopup* Init(const std::vector<std::any>& parameters);
  virtual void Show();
  virtual void Hide();

  static void Reflect(TypeBuilder<UIPopup>& t);
};
