#pragma once
// The desktop window: a portrait 9:16 window scaled to fit the desktop, the mouse as the one
// finger, Escape as the back key, focus and minimising as focus and pause, closing as quit, the
// screen saver kept away while the game's sleep timeout is NeverSleep. It shows frames the
// software renderer drew.

#include <memory>
#include <optional>
#include <string>

#include "platform/render/Texture.hpp"

class Engine;

class Window {
 public:
  // Opens the window, or gives nothing and the reason (no display, SDL refused).
  static std::unique_ptr<Window> Open(const std::string& title, std::string& error);
  ~Window();
  Window(const Window&) = delete;
  Window& operator=(const Window&) = delete;

  // Drawable size in pixels; the engine's screen size follows it.
  int width() const { return width_; }
  int height() const { return height_; }
  // Feeds the frame's window events to the engine: pointer, keys, focus, resize, quit; applies the
  // sleep timeout.
  void PumpEvents(Engine& engine);
  // Uploads the frame's dirty rectangles and shows it; does nothing when none changed and the
  // window still shows the last one.
  void Present(const FrameBuffer& frame);
  // Sleeps what is left of the frame at the target rate (60 when the game sets none).
  void Pace(int targetFrameRate);
  // Seconds since the previous call, on the steady clock; the first call gives one frame at 60.
  double FrameSeconds();

 private:
  struct Sdl;
  explicit Window(std::unique_ptr<Sdl> sdl);
  void RefreshSize();
  void PresentOnSurface(const FrameBuffer& frame);

  std::unique_ptr<Sdl> sdl_;
  int width_ = 0, height_ = 0;
  bool screenSaverInhibited_ = false;
};
