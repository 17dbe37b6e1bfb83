#pragma once
// An engine with a portrait screen at the reference size, and helpers to build UI trees.

#include <gtest/gtest.h>

#include <string>

#include "platform/engine/Engine.hpp"
#include "platform/services/PlatformServices.hpp"
#include "platform/ui/Canvas.hpp"
#include "platform/ui/Image.hpp"
#include "platform/ui/RectTransform.hpp"

class UiTest : public ::testing::Test {
 protected:
  void SetScreen(int width, int height) {
    engine.application().screenWidth = width;
    engine.application().screenHeight = height;
  }

  static Canvas* MakeCanvas(const std::string& name, int sortingOrder = 0) {
    GameObject* object = GameObject::Create(name);
    object->SetLayer(kUiLayer);
    auto* canvas = object->AddComponent<Canvas>();
    canvas->sortingOrder = sortingOrder;
    return canvas;
  }

  // A UI object whose pivot sits `position` from its anchor point.
  static RectTransform* Element(const std::string& name, Component* parent, Vector2 position,
                                Vector2 size, Vector2 anchorMin = {0.5f, 0.5f},
                                Vector2 anchorMax = {0.5f, 0.5f}, Vector2 pivot = {0.5f, 0.5f}) {
    GameObject* object = GameObject::Create(name, &parent->transform());
    object->SetLayer(kUiLayer);
    auto* rect = object->AddComponent<RectTransform>();
    rect->anchorMin = anchorMin;
    rect->anchorMax = anchorMax;
    rect->pivot = pivot;
    rect->sizeDelta = size;
    rect->SetAnchoredPosition(position);
    return rect;
  }

  // An image of one colour centred `position` from the middle of its parent.
  static Image* Box(const std::string& name, Component* parent, Vector2 position, Vector2 size,
                    Color color = Color::White()) {
    auto* image = Element(name, parent, position, size)->gameObject().AddComponent<Image>();
    image->color = color;
    return image;
  }

  // Bottom-left, top-left, top-right, bottom-right on the screen.
  struct ScreenBox {
    float left, top, right, bottom;
  };
  static ScreenBox OnScreen(const RectTransform& rect) {
    Vector2 c[4];
    rect.GetScreenCorners(c);
    return {c[1].x, c[1].y, c[3].x, c[3].y};
  }

  PlatformEngine engine;
};
