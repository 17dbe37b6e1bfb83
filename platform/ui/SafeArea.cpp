#include "platform/ui/SafeArea.hpp"

#include <algorithm>

#include "platform/content/Reflect.hpp"
#include "platform/runtime/Application.hpp"
#include "platform/ui/UiLayout.hpp"

UiRect SafeArea::Inside(const UiRect& parentRect, const UiAffine& parentToScreen) {
  const UiAffine& m = parentToScreen;
  if (!m.Upright() || m.a == 0 || m.d == 0) return parentRect;
  SafeInsets insets = Screen::safeInsets();
  // The safe area's edges in screen pixels, then in the parent's space (its y may point down).
  float left = static_cast<float>(insets.left);
  float right = static_cast<float>(Screen::width() - insets.right);
  float top = static_cast<float>(insets.top);
  float bottom = static_cast<float>(Screen::height() - insets.bottom);
  float x0 = (left - m.tx) / m.a, x1 = (right - m.tx) / m.a;
  float y0 = (top - m.ty) / m.d, y1 = (bottom - m.ty) / m.d;
  float minX = std::max(parentRect.x, std::min(x0, x1));
  float maxX = std::min(parentRect.x + parentRect.width, std::max(x0, x1));
  float minY = std::max(parentRect.y, std::min(y0, y1));
  float maxY = std::min(parentRect.y + parentRect.height, std::max(y0, y1));
  // Insets wider than the parent leave a line at the safe edge, not a negative size.
  return {minX, minY, std::max(0.0f, maxX - minX), std::max(0.0f, maxY - minY)};
}

REGISTER_COMPONENT(SafeArea)
