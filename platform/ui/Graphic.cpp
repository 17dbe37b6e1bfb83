/*
 * Multiplies colour, tint and opacity; opacity affects alpha alone, so alpha 0.5 with a white tint
 * under opacity 0.5 draws at 0.25.
 */
#include "platform/ui/Graphic.hpp"

#include "platform/content/Reflect.hpp"
#include "platform/ui/UiLayout.hpp"

Color Graphic::DrawColor(const UiElement& element) const {
  return {color.r * stateTint.r, color.g * stateTint.g, color.b * stateTint.b,
          color.a * stateTint.a * element.opacity};
}

void Graphic::Reflect(TypeBuilder<Graphic>& t) {
  t.Field("color", &Graphic::color).Field("raycastTarget", &Graphic::raycastTarget);
}
