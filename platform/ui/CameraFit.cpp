/*
 * Turns the world area and the viewport's screen bounds into an orthographic size and a camera
 * position, keeping the camera's z.
 */
#include "platform/ui/CameraFit.hpp"

#include <algorithm>

#include "platform/content/Reflect.hpp"
#include "platform/render/Camera.hpp"
#include "platform/runtime/Application.hpp"
#include "platform/ui/UiLayout.hpp"

void CameraFit::Fit() {
  auto* camera = GetComponent<Camera>();
  float width = static_cast<float>(Screen::width()), height = static_cast<float>(Screen::height());
  if (!camera || width <= 0 || height <= 0 || area.size.x <= 0 || area.size.y <= 0) return;
  UiClip view{0, 0, width, height};
  if (viewport)
    if (auto placement = UiLayout::Locate(viewport->gameObject())) {
      UiClip bounds = placement->ScreenBounds();
      // An empty rectangle would divide by zero below, so the whole screen stays the view.
      if (bounds.x1 > bounds.x0 && bounds.y1 > bounds.y0) view = bounds;
    }
  // The larger ratio fits both sides: an area of 10 by 10 in a view of 1000 by 1600 pixels gives
  // 0.01 units per pixel.
  float unitsPerPixel = std::max(area.size.x / (view.x1 - view.x0), area.size.y / (view.y1 - view.y0));
  camera->orthographicSize = unitsPerPixel * height * 0.5f;
  // The area's centre lands on the view's centre; screen y points down, world y up.
  Vector3 place = transform().position();
  place.x = area.center.x - ((view.x0 + view.x1) * 0.5f - width * 0.5f) * unitsPerPixel;
  // A view centred 200 pixels below the screen's centre moves the camera up 2 units at that scale,
  // so the area appears lower.
  place.y = area.center.y + ((view.y0 + view.y1) * 0.5f - height * 0.5f) * unitsPerPixel;
  transform().SetPosition(place);
}

void CameraFit::Reflect(TypeBuilder<CameraFit>& t) {
  t.Field("area", &CameraFit::area).Field("viewport", &CameraFit::viewport);
}

REGISTER_COMPONENT(CameraFit)
