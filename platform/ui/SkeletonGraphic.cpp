/*
 * Draws the skeleton through the current engine's WorldRenderer, handing it the element's screen
 * transform as a matrix and its opacity; Draw therefore needs a current engine.
 */
#include "platform/ui/SkeletonGraphic.hpp"

#include "platform/content/Reflect.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/render/WorldRenderer.hpp"
#include "platform/ui/UiLayout.hpp"

void SkeletonGraphic::Draw(Rasterizer& target, const UiElement& element) const {
  Engine::Current().services().Get<WorldRenderer>().DrawSkeleton(
      target, *this, element.placement.toScreen.ToMatrix(), element.opacity);
}

void SkeletonGraphic::Reflect(TypeBuilder<SkeletonGraphic>& t) { t.Base<SkeletonComponent>(); }

REGISTER_COMPONENT(SkeletonGraphic)
