/*
 * Scales a canvas to the screen and places its Transform so that UI world units are screen pixels.
 * ScaleFactorFor picks the scale, and Arrange applies it and returns the rectangle in canvas
 * units. Enabling and disabling add the canvas to the UiLayout service and remove it.
 */
#include "platform/ui/Canvas.hpp"

#include <algorithm>
#include <cmath>

#include "platform/content/Reflect.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/runtime/Application.hpp"
#include "platform/ui/UiLayout.hpp"

template <>
struct EnumNames<ScreenMatchMode> {
  static constexpr std::pair<std::string_view, ScreenMatchMode> values[] = {
      {"MatchWidthOrHeight", ScreenMatchMode::MatchWidthOrHeight},
      {"Expand", ScreenMatchMode::Expand},
      {"Shrink", ScreenMatchMode::Shrink}};
};

float Canvas::ScaleFactorFor(int screenWidth, int screenHeight) const {
  // Keeps zero and negative sizes away from the divisions and logarithms below; Arrange also
  // divides by the result.
  if (referenceResolution.x <= 0 || referenceResolution.y <= 0 || screenWidth <= 0 ||
      screenHeight <= 0)
    return 1;
  float byWidth = static_cast<float>(screenWidth) / referenceResolution.x;
  float byHeight = static_cast<float>(screenHeight) / referenceResolution.y;
  switch (screenMatchMode) {
    case ScreenMatchMode::Expand:
      return std::min(byWidth, byHeight);
    case ScreenMatchMode::Shrink:
      return std::max(byWidth, byHeight);
    case ScreenMatchMode::MatchWidthOrHeight:
      break;
  }
  // With a 1080x1920 reference and a 2160x1920 screen, the ratios are 2 and 1, their logs 1 and 0,
  // and a match of 0.5 gives 2^0.5, about 1.41.
  float match = std::clamp(matchWidthOrHeight, 0.0f, 1.0f);
  float logWidth = std::log2(byWidth), logHeight = std::log2(byHeight);
  return std::exp2(logWidth + (logHeight - logWidth) * match);
}

float Canvas::scaleFactor() const { return ScaleFactorFor(Screen::width(), Screen::height()); }

bool Canvas::isRootCanvas() const {
  // Starts at the parent, so the canvas doesn't find itself.
  for (const Transform* t = transform().parent(); t; t = t->parent())
    if (t->gameObject().GetComponent<Canvas>()) return false;
  return true;
}

UiRect Canvas::Arrange(int screenWidth, int screenHeight) const {
  float scale = ScaleFactorFor(screenWidth, screenHeight);
  Transform& t = transform();
  float z = t.position().z;
  t.SetPosition({screenWidth * 0.5f, screenHeight * 0.5f, z});
  t.SetRotation(Quaternion::Identity());
  Vector3 parentScale = t.parent() ? t.parent()->lossyScale() : Vector3::One();
  // Dividing by the parent's scale cancels it, leaving the canvas at `scale` in world terms; an
  // axis the parent flattens to 0 is left undivided.
  auto over = [](float a, float b) { return b != 0 ? a / b : a; };
  t.SetLocalScale({over(scale, parentScale.x), over(scale, parentScale.y), over(1, parentScale.z)});
  // At scale 2, a 2160x3840 screen gives 1080x1920 units, with the corner at (-540, -960).
  float width = screenWidth / scale, height = screenHeight / scale;
  return {-width * 0.5f, -height * 0.5f, width, height};
}

void Canvas::OnEnable() {
  Engine::Current().services().Get<UiLayout>().Add(*this);
}

void Canvas::OnDisable() { Engine::Current().services().Get<UiLayout>().Remove(*this); }

void Canvas::Reflect(TypeBuilder<Canvas>& t) {
  t.Field("referenceResolution", &Canvas::referenceResolution)
      .Field("screenMatchMode", &Canvas::screenMatchMode)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("sortingOrder", &Canvas::sortingOrder);
}

REGISTER_COMPONENT(Canvas)

Vector3 ScreenToUiWorld(Vector2 screen) {
  // The flip is its own inverse, so UiWorldToScreen undoes it as long as the screen height hasn't
  // changed in between.
  return {screen.x, static_cast<float>(Screen::height()) - screen.y, 0};
}

Vector2 UiWorldToScreen(Vector3 world) {
  return {world.x, static_cast<float>(Screen::height()) - world.y};
}
