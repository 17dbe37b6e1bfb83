#pragma once
// The web page as the game's screen: the canvas (sized by the page to its portrait area at the
// device pixel ratio, or fixed by ?size=) shows frames the software renderer drew; the first
// pointer on it is the one finger, keys and the back key reach the engine, the page hidden is
// focus lost. Frames are counted in whole 1/60 s steps from the page's animation frames.

#include <vector>

#include "platform/render/Texture.hpp"

class Engine;

class WebPage {
 public:
  // Starts listening to the page for `engine`, which must outlive the page object.
  explicit WebPage(Engine& engine);

  int width() const { return width_; }
  int height() const { return height_; }
  // Takes the canvas's current size as the engine's screen size.
  void RefreshSize();
  // Copies what the last frame drawn into `frame` changed onto the canvas (all of it when the
  // canvas lost what it showed); the rest of the canvas keeps what it showed.
  void Present(const FrameBuffer& frame);
  // Seconds between two animation frames of the page, from their time stamps in milliseconds; the
  // first gives one frame at 60.
  double FrameSeconds(double nowMs);

 private:
  Engine& engine_;
  int width_ = 1, height_ = 1;
  double lastMs_ = -1;
  std::vector<int> rects_;  // x, y, w, h of each rectangle presented
};
