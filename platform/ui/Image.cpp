/*
 * Chooses among four rasterizer calls by whether there is a texture and how the element lies on
 * the screen. Any fitting happens in local space before the corners are taken, so the element's
 * scale and rotation apply to the fitted shape.
 */
#include "platform/ui/Image.hpp"

#include "platform/content/Reflect.hpp"
#include "platform/render/Rasterizer.hpp"
#include "platform/ui/UiLayout.hpp"

namespace {

// The part of `area` the sprite fills when it keeps its proportions.
UiRect Fit(UiRect area, const Sprite& sprite) {
  // An empty sprite or area keeps the full rectangle, since the ratios below would divide by zero.
  if (sprite.rect.Empty() || area.width <= 0 || area.height <= 0) return area;
  float spriteAspect =
      static_cast<float>(sprite.rect.width) / static_cast<float>(sprite.rect.height);
  // The local rectangle is relative to the pivot, so the pivot is where 0 falls in it.
  Vector2 pivot{-area.x / area.width, -area.y / area.height};
  // A relatively wider sprite keeps the width and gives up height. A 2:1 sprite in a 100 by 100
  // area with a centred pivot gets height 50, and y goes from -50 to -50 + 50 * 0.5 = -25.
  if (spriteAspect > area.width / area.height) {
    float height = area.width / spriteAspect;
    area.y += (area.height - height) * pivot.y;
    area.height = height;
  } else {
    float width = area.height * spriteAspect;
    area.x += (area.width - width) * pivot.x;
    area.width = width;
  }
  return area;
}

}  // namespace

void Image::Draw(Rasterizer& target, const UiElement& element) const {
  Color tint = DrawColor(element);
  if (tint.a <= 0) return;
  const UiAffine& toScreen = element.placement.toScreen;
  const Texture* texture = sprite ? sprite->texture.get() : nullptr;
  UiPlacement drawn = element.placement;
  if (texture && preserveAspect) drawn.rect = Fit(drawn.rect, *sprite);
  Vector2 corners[4];
  drawn.Corners(corners);

  if (!texture) {
    if (toScreen.Upright()) {
      UiClip box = drawn.ScreenBounds();
      target.FillRect({box.x0, box.y0, box.x1 - box.x0, box.y1 - box.y0}, tint);
    } else {
      target.FillPolygon(corners, tint);
    }
    return;
  }
  // Unmirrored and upright: the plain stretched copy.
  if (toScreen.Upright() && toScreen.a > 0 && toScreen.d < 0) {
    // Corner 1 is the top-left, so the width runs to corner 2 and the height down to corner 0.
    target.DrawImage(
        *texture, sprite->rect,
        {corners[1].x, corners[1].y, corners[2].x - corners[1].x, corners[0].y - corners[1].y},
        tint, texture->filterMode);
    return;
  }
  float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  const PixelRect& r = sprite->rect;
  float u0 = r.x / w, u1 = (r.x + r.width) / w;
  // Sprite rows count down from the top: a rectangle 32 high at y = 0 in a texture 128 high gives
  // v0 = 0.75 and v1 = 1.
  float v0 = 1 - (r.y + r.height) / h, v1 = 1 - r.y / h;  // v runs up from the bottom row
  RasterVertex quad[4] = {{corners[0], {u0, v0}},
                          {corners[1], {u0, v1}},
                          {corners[2], {u1, v1}},
                          {corners[3], {u1, v0}}};
  target.DrawQuad(quad, TextureSampling::Of(*texture), tint);
}

void Image::Reflect(TypeBuilder<Image>& t) {
  t.Base<Graphic>();
  t.Field("sprite", &Image::sprite).Field("preserveAspect", &Image::preserveAspect);
}

REGISTER_COMPONENT(Image)
