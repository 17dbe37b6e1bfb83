#pragma once
// Draws the UI over the world: a pass of the world renderer that draws every canvas in sorting
// order and what it holds (graphics, UI skeletons) in hierarchy order, each inside the clip of
// the rect masks above it.
// An engine service (engine.services().Get<UiRenderer>()), registered with the platform's others.

class Engine;
class FrameBuffer;

class UiRenderer {
 public:
  static constexpr int kPassOrder = 100;

  explicit UiRenderer(Engine& engine);
  ~UiRenderer();
  UiRenderer(const UiRenderer&) = delete;
  UiRenderer& operator=(const UiRenderer&) = delete;

  void Draw(FrameBuffer& frame);

 private:
  Engine& engine_;
};
