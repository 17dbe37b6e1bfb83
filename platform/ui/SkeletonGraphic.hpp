#pragma once
// An animated skeleton in the UI layer, drawn with the UI in hierarchy order, under its canvas's
// scale, the canvas groups' alpha and the rect masks above it. It is never a hit-test target.
//
// Skeleton space is the object's local space, as in the world: one skeleton unit is one canvas
// unit (reference pixel) times the object's scale. Attachment sprites keep their own size in
// units (pixels / pixelsPerUnit), so at scale 100 a sprite of 100 pixels per unit shows at its
// pixel size in reference pixels.

#include "platform/skeleton/SkeletonComponent.hpp"
#include "platform/ui/UiDrawable.hpp"

class SkeletonGraphic : public SkeletonComponent, public UiDrawable {
 public:
  void Draw(Rasterizer& target, const UiElement& element) const override;

  static void Reflect(TypeBuilder<SkeletonGraphic>& t);
};
