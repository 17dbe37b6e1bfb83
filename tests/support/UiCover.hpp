#pragma once
// A screen-wide UI image on a canvas of its own, as a popup's backdrop or a loading screen is.

#include <string>

#include "platform/runtime/GameObject.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"

inline Image* MakeUiCover(const std::string& name) {
  GameObject* canvas = GameObject::Create(name);
  canvas->SetLayer(kUiLayer);
  canvas->AddComponent<Canvas>();
  GameObject* backdrop = GameObject::Create("Backdrop", &canvas->transform());
  backdrop->SetLayer(kUiLayer);
  auto* rect = backdrop->AddComponent<RectTransform>();
  rect->anchorMin = {0, 0};
  rect->anchorMax = {1, 1};
  rect->sizeDelta = {0, 0};
  return backdrop->AddComponent<Image>();
}
