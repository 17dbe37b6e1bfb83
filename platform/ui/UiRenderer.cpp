/*
 * Hooks the UI into the world renderer as a named pass for as long as the object lives; the
 * callback captures this, so the destructor has to remove the pass. Each draw rebuilds the layout.
 */
#include "platform/ui/UiRenderer.hpp"

#include <algorithm>
#include <cmath>

#include "platform/engine/Engine.hpp"
#include "platform/render/Rasterizer.hpp"
#include "platform/render/WorldRenderer.hpp"
#include "platform/ui/UiDrawable.hpp"
#include "platform/ui/UiLayout.hpp"

namespace {

constexpr const char* kPassName = "ui";

// Rounds edges rather than sizes, so clips sharing an edge still meet: 10.4 to 20.6 gives x 10,
// width 11.
PixelRect ToPixels(const UiClip& clip) {
  int x0 = static_cast<int>(std::lround(clip.x0)), y0 = static_cast<int>(std::lround(clip.y0));
  int x1 = static_cast<int>(std::lround(clip.x1)), y1 = static_cast<int>(std::lround(clip.y1));
  return {x0, y0, std::max(x1 - x0, 0), std::max(y1 - y0, 0)};
}

}  // namespace

UiRenderer::UiRenderer(Engine& engine) : engine_(engine) {
  engine.services().Get<WorldRenderer>().AddPass(kPassName, kPassOrder,
                                            [this](FrameBuffer& frame) { Draw(frame); });
}

UiRenderer::~UiRenderer() { engine_.services().Get<WorldRenderer>().RemovePass(kPassName); }

void UiRenderer::Draw(FrameBuffer& frame) {
  Rasterizer raster(frame);
  for (const UiElement& element : engine_.services().Get<UiLayout>().Build()) {
    if (element.clip) {
      PixelRect clip = ToPixels(*element.clip);
      if (clip.Empty()) continue;
      raster.SetClip(clip);
    } else {
      // The rasterizer keeps its clip between elements, so the previous one must be cleared.
      raster.ResetClip();
    }
    element.drawable->Draw(raster, element);
  }
}
