#pragma once
// Asks the player to rate the app in the store; created from "UI/Rate" and destroyed when closed
// (Later, its close button or the back key, through its BackObj).
#include <string>

#include "platform/runtime/Component.hpp"

template <typename T>
class TypeBuilder;

class RatePopup : public Behaviour {
 public:
  std::string linkApp = "market://details?id=com.zevra.riddlet";

  // Opens the store page; the popup stays.
  void RateNow();
  void Later() { Close(); }
  void Close();

  static void Reflect(TypeBuilder<RatePopup>& t);

 protected:
  void Awake() override;
};
