#pragma once
// Asks the player to rate the app in the store; created from "UI/Rate" and destroyed when closed
// (RATE NOW, Later, its close button or the back key, through its BackObj).
#include <string>

#include "platform/runtime/Component.hpp"

template <typename T>
class TypeBuilder;

class RatePopup : public Behaviour {
 public:
  static constexpr const char* kStorePage = "market://details?id=";

  // The app's store page, made from the application id of the start-up settings; empty, after
  // one error line, when that id is no package id.
  std::string linkApp;

  // Remembers that the player rated (the popup is not offered again), opens the store page and
  // closes.
  void RateNow();
  void Later() { Close(); }
  void Close();

  static void Reflect(TypeBuilder<RatePopup>& t);

 protected:
  void Awake() override;
};
