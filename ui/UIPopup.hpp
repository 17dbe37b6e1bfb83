#pragma once
// The base of every game popup. A popup in the scene is shown and hidden by activation; a popup
// that is a template (kept inactive in the scene) is copied to be shown and the copy destroyed
// when it hides. A UIAnimation on the popup's object plays on show, and a hide waits for its
// close motion to end. A popup the player may close with the back key carries a BackObj: its close
// button and the back key both close it through ClosedByPlayer.

#include <any>
#include <cstddef>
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
  // The player closed it (its close button or the back key): by default it hides.
  virtual void ClosedByPlayer() { Hide(); }
  // Grows with every Show, so shown popups can be listed in the order they opened.
  long shownOrder() const { return shownOrder_; }

  static void Reflect(TypeBuilder<UIPopup>& t);

 protected:
  void Awake() override;
  // The string form of parameters[index] (a string or a whole number); empty, after one error line
  // naming the popup, when it is missing or of another type.
  std::string TextParameter(const std::vector<std::any>& parameters, size_t index) const;

 private:
  // The end of a hide: deactivated in the scene, or the copy removed and destroyed.
  void Close();

  long shownOrder_ = 0;
};
