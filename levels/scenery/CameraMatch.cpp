/*
 * Sizes the camera once at start from the screen's pixels; later screen changes need another call
 * to FixCameraFit.
 */
#include "levels/scenery/CameraMatch.hpp"

#include <algorithm>

#include "levels/Mechanics.hpp"
#include "platform/content/Reflect.hpp"
#include "platform/runtime/Application.hpp"

void CameraMatch::Start() {
  _camera = GetComponent<Camera>();
  if (!_camera) {
    Mechanics::ReportError(*this, "_camera", "the object has no camera to fit");
    return;
  }
  FixCameraFit();
}

void CameraMatch::FixCameraFit() {
  if (!_camera) return;
  float w = static_cast<float>(Screen::width()), h = static_cast<float>(Screen::height());
  if (w <= 0 || h <= 0) return;
  // orthographicSize is half the visible height, so the width is converted by the screen's shape:
  // 10 units on a 1080 by 1920 screen give about 8.89.
  float a = sceneWidth / w * 0.5f * h;
  float b = sceneHeight / h * 0.5f * w;
  _camera->orthographicSize = std::max(a, b);
}

void CameraMatch::Reflect(TypeBuilder<CameraMatch>& t) {
  t.Field("sceneWidth", &CameraMatch::sceneWidth)
      .Field("sceneHeight", &CameraMatch::sceneHeight)
      .Method("FixCameraFit", &CameraMatch::FixCameraFit);
}

REGISTER_COMPONENT(CameraMatch)
