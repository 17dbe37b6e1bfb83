/*
 * Opens a desktop window through SDL, feeds its events to the engine and shows finished frames by
 * one of two routes, chosen once at opening: pixels copied into the window's own surface, or a
 * texture drawn by a renderer. Both routes send just the dirty rectangles unless the exposed flag,
 * a new surface or a new texture calls for the whole frame. Event handling sets that flag and the
 * size the engine sees; a completed present clears it. Pacing and frame timing keep separate time
 * marks, so neither disturbs the other.
 */
#include "platform/window/Window.hpp"

#include <SDL.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/window/SurfacePixels.hpp"

struct Window::Sdl {
  SDL_Window* window = nullptr;
  // Frames go to the window's own surface, or else through a renderer's texture.
  bool surface = false;
  // Only compared, never read through: after a resize SDL may have freed the surface it points to.
  const SDL_Surface* shownSurface = nullptr;  // the surface the last frame went to
  SDL_Renderer* renderer = nullptr;
  SDL_Texture* texture = nullptr;
  // The size the texture was made with; a frame of another size makes Present replace it.
  int textureWidth = 0, textureHeight = 0;
  bool exposed = true;  // the window shows nothing of ours: the next present shows all
  std::chrono::steady_clock::time_point lastFrame{};
  // Where the current frame should end, not when it began; the zero time point means nothing has
  // been paced yet.
  std::chrono::steady_clock::time_point paceMark{};
  // Children go before what they belong to: texture, renderer, window, then the video subsystem.
  // Open's later failure returns rely on this to undo its SDL_InitSubSystem.
  ~Sdl() {
    if (texture) SDL_DestroyTexture(texture);
    if (renderer) SDL_DestroyRenderer(renderer);
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
};

namespace {

// Letters, digits and function keys are mapped by offset, so KeyCode must keep each of those runs
// contiguous and in SDL's order: SDLK_c is two past SDLK_a and becomes KeyCode::A + 2. A key with
// no match gives nullopt, and PumpEvents drops it.
std::optional<KeyCode> KeyOf(SDL_Keycode key) {
  if (key == SDLK_ESCAPE || key == SDLK_AC_BACK) return KeyCode::Escape;
  if (key == SDLK_RETURN) return KeyCode::Return;
  if (key == SDLK_SPACE) return KeyCode::Space;
  if (key == SDLK_BACKSPACE) return KeyCode::Backspace;
  if (key == SDLK_TAB) return KeyCode::Tab;
  if (key >= SDLK_a && key <= SDLK_z) return static_cast<KeyCode>(static_cast<int>(KeyCode::A) + (key - SDLK_a));
  if (key >= SDLK_0 && key <= SDLK_9)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::Alpha0) + (key - SDLK_0));
  if (key >= SDLK_F1 && key <= SDLK_F12)
    return static_cast<KeyCode>(static_cast<int>(KeyCode::F1) + (key - SDLK_F1));
  return std::nullopt;
}

}  // namespace

std::unique_ptr<Window> Window::Open(const std::string& title, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    error = std::string("no display to open a window on (") + SDL_GetError() + ")";
    return nullptr;
  }
  // SDL falls back to drivers that draw nowhere; those are no display for a player.
  std::string driver = SDL_GetCurrentVideoDriver() ? SDL_GetCurrentVideoDriver() : "";
  if (driver == "offscreen" || driver == "dummy" || driver == "evdev") {
    // No Sdl object exists yet to release the subsystem, so it is done by hand here.
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    error = "no display to open a window on (only SDL's '" + driver + "' video driver is available)";
    return nullptr;
  }
  auto sdl = std::make_unique<Sdl>();
  SDL_Rect usable{0, 0, 1080, 1920};
  if (SDL_GetDisplayUsableBounds(0, &usable) != 0) usable = {0, 0, 540, 960};
  // Portrait 9:16, as tall as the desktop allows with a margin.
  int height = std::max(320, static_cast<int>(usable.h * 0.9));
  // A usable area 1000 high gives 900 x 506. If the area is only 400 wide, that is too wide, so
  // the width becomes 360 and the height follows as 640. The floors of 320 and 180 are the same
  // 9:16 shape.
  int width = height * 9 / 16;
  if (width > usable.w) {
    width = std::max(180, static_cast<int>(usable.w * 0.9));
    height = width * 16 / 9;
  }
  sdl->window = SDL_CreateWindow(title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, width,
                                 height, SDL_WINDOW_RESIZABLE | SDL_WINDOW_ALLOW_HIGHDPI);
  if (!sdl->window) {
    error = std::string("the window cannot be created (") + SDL_GetError() + ")";
    return nullptr;
  }
  // The frame is drawn in software already: its changed rectangles copied to the window's own
  // surface show without a renderer's whole-window draw each frame (on a software GL, as a
  // virtual desktop has, that draw alone took longer than a frame at 60).
  // The display's own framebuffer (shared memory on X11), not one SDL would back with a renderer.
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  std::string presenter = "the window surface";
  // This settles the route for the window's lifetime, as SDL does not allow a window's surface and
  // a renderer to be used together.
  if (SDL_GetWindowSurface(sdl->window)) {
    sdl->surface = true;
  } else {
    sdl->renderer = SDL_CreateRenderer(sdl->window, -1, SDL_RENDERER_ACCELERATED);
    if (!sdl->renderer) sdl->renderer = SDL_CreateRenderer(sdl->window, -1, SDL_RENDERER_SOFTWARE);
    if (!sdl->renderer) {
      error = std::string("no renderer for the window (") + SDL_GetError() + ")";
      return nullptr;
    }
    SDL_RendererInfo info{};
    SDL_GetRendererInfo(sdl->renderer, &info);
    presenter = std::string("the ") + (info.name ? info.name : "unknown") + " renderer";
  }
  Log::Info(std::string("Window ") + std::to_string(width) + "x" + std::to_string(height) +
            ", presented by " + presenter);
  // SDL keeps the screen saver away by default; the game asks for that itself (NeverSleep).
  SDL_EnableScreenSaver();
  std::unique_ptr<Window> w(new Window(std::move(sdl)));
  // Gives width() and height() real values before the first PumpEvents.
  w->RefreshSize();
  return w;
}

Window::Window(std::unique_ptr<Sdl> sdl) : sdl_(std::move(sdl)) {}

// Defined here because unique_ptr needs the complete Sdl type to delete it, and the header only
// declares it.
Window::~Window() = default;

// Each route asks for its own drawable size in pixels. The floor of 1 keeps the size usable when
// SDL reports nothing.
void Window::RefreshSize() {
  int w = 0, h = 0;
  if (sdl_->surface) SDL_GetWindowSizeInPixels(sdl_->window, &w, &h);
  else SDL_GetRendererOutputSize(sdl_->renderer, &w, &h);
  width_ = std::max(w, 1);
  height_ = std::max(h, 1);
}

void Window::PumpEvents(Engine& engine) {
  InputState& input = engine.input();
  int windowW = 1, windowH = 1;
  SDL_GetWindowSize(sdl_->window, &windowW, &windowH);
  // Mouse positions are in window units; the screen is the drawable in pixels.
  auto toScreen = [&](int x, int y) {
    // A 540-unit window with a 1080-pixel drawable turns x = 100 into 200.
    return Vector2{static_cast<float>(x) * width_ / std::max(windowW, 1),
                   static_cast<float>(y) * height_ / std::max(windowH, 1)};
  };
  SDL_Event e;
  while (SDL_PollEvent(&e)) {
    switch (e.type) {
      case SDL_QUIT:
        engine.application().RequestQuit();
        break;
      case SDL_MOUSEBUTTONDOWN:
        if (e.button.button == SDL_BUTTON_LEFT) input.QueuePointerDown(toScreen(e.button.x, e.button.y));
        break;
      case SDL_MOUSEBUTTONUP:
        if (e.button.button == SDL_BUTTON_LEFT) {
          // The release carries no position of its own, so the pointer is first moved to where the
          // button came up.
          input.QueuePointerMove(toScreen(e.button.x, e.button.y));
          input.QueuePointerUp();
        }
        break;
      case SDL_MOUSEMOTION:
        input.QueuePointerMove(toScreen(e.motion.x, e.motion.y));
        break;
      case SDL_KEYDOWN:
      case SDL_KEYUP:
        // Auto-repeat of a held key is ignored, so one press queues one down and one up.
        if (e.key.repeat) break;
        if (auto key = KeyOf(e.key.keysym.sym)) input.QueueKey(*key, e.type == SDL_KEYDOWN);
        break;
      case SDL_WINDOWEVENT:
        switch (e.window.event) {
          case SDL_WINDOWEVENT_FOCUS_LOST:
          case SDL_WINDOWEVENT_MINIMIZED:
            engine.application().SetFocus(false);
            break;
          case SDL_WINDOWEVENT_FOCUS_GAINED:
          case SDL_WINDOWEVENT_RESTORED:
            engine.application().SetFocus(true);
            break;
          case SDL_WINDOWEVENT_SIZE_CHANGED:
            RefreshSize();
            // The dirty rectangles cover only what the game changed; a resized window needs the
            // whole frame again.
            sdl_->exposed = true;
            break;
          case SDL_WINDOWEVENT_EXPOSED:
            sdl_->exposed = true;
            break;
        }
        break;
    }
  }
  engine.application().screenWidth = width_;
  engine.application().screenHeight = height_;
  bool neverSleep = engine.application().sleepTimeout == SleepTimeout::NeverSleep;
  // SDL is called only when the wish changes. The flag starts false, which matches the
  // SDL_EnableScreenSaver call in Open.
  if (neverSleep != screenSaverInhibited_) {
    if (neverSleep) SDL_DisableScreenSaver();
    else SDL_EnableScreenSaver();
    screenSaverInhibited_ = neverSleep;
  }
}

void Window::Present(const FrameBuffer& frame) {
  if (sdl_->surface) return PresentOnSurface(frame);
  // A missing texture counts as fresh, so a failed creation is tried again at the next present.
  bool fresh = !sdl_->texture || sdl_->textureWidth != frame.width() || sdl_->textureHeight != frame.height();
  if (!fresh && frame.dirty().empty() && !sdl_->exposed) return;  // the screen shows it already
  if (fresh) {
    if (sdl_->texture) SDL_DestroyTexture(sdl_->texture);
    sdl_->texture = SDL_CreateTexture(sdl_->renderer, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STREAMING,
                                      frame.width(), frame.height());
    sdl_->textureWidth = frame.width();
    sdl_->textureHeight = frame.height();
  }
  if (!sdl_->texture) return;
  // Source rows lie a whole frame width apart even when a small rectangle is uploaded, so the
  // pitch is always the frame's.
  const int pitch = frame.width() * static_cast<int>(sizeof(Color32));
  if (fresh) {
    SDL_UpdateTexture(sdl_->texture, nullptr, frame.pixels.pixels().data(), pitch);
  } else {
    for (const PixelRect& r : frame.dirty()) {
      SDL_Rect area{r.x, r.y, r.width, r.height};
      SDL_UpdateTexture(sdl_->texture, &area, frame.pixels.Row(r.y) + r.x, pitch);
    }
  }
  sdl_->exposed = false;
  // The texture keeps earlier frames' pixels, so drawing it whole gives a complete picture after a
  // partial upload, or after none when the window was merely exposed. Null rectangles stretch it
  // over the full output.
  SDL_RenderClear(sdl_->renderer);
  SDL_RenderCopy(sdl_->renderer, sdl_->texture, nullptr, nullptr);
  SDL_RenderPresent(sdl_->renderer);
}

void Window::PresentOnSurface(const FrameBuffer& frame) {
  SDL_Surface* surface = SDL_GetWindowSurface(sdl_->window);  // a new one after a resize
  if (!surface) return;
  bool whole = sdl_->exposed || surface != sdl_->shownSurface;
  if (!whole && frame.dirty().empty()) return;  // the screen shows it already
  // Pixels are copied one to one from the top left, without scaling. Clipping to the smaller of
  // the two sizes keeps the copy inside both buffers while the window and the frame differ, as
  // around a resize.
  PixelRect bounds{0, 0, std::min(surface->w, frame.width()), std::min(surface->h, frame.height())};
  std::vector<SDL_Rect> areas;
  auto add = [&](const PixelRect& r) {
    PixelRect a = r.Intersect(bounds);
    if (!a.Empty()) areas.push_back({a.x, a.y, a.width, a.height});
  };
  if (whole) add(bounds);
  else
    for (const PixelRect& r : frame.dirty()) add(r);
  if (SDL_MUSTLOCK(surface) && SDL_LockSurface(surface) != 0) return;
  const int pitch = frame.width() * static_cast<int>(sizeof(Color32));
  const int bytes = surface->format->BytesPerPixel;
  const uint32_t format = surface->format->format;
  // SDL_PIXELFORMAT_RGBA32 equals ABGR8888 only on little-endian machines, so the first comparison
  // is a byte order check. Other surface formats take SDL's general conversion.
  const bool swap = SDL_PIXELFORMAT_RGBA32 == SDL_PIXELFORMAT_ABGR8888 &&
                    (format == SDL_PIXELFORMAT_ARGB8888 || format == SDL_PIXELFORMAT_RGB888);
  for (const SDL_Rect& a : areas) {
    // Offsets are in bytes: the surface's pitch may be wider than its visible row, and its pixel
    // size may differ from the frame's.
    uint8_t* to = static_cast<uint8_t*>(surface->pixels) + a.y * surface->pitch + a.x * bytes;
    if (swap) CopySwappingRedBlue(frame.pixels.Row(a.y) + a.x, pitch, to, surface->pitch, a.w, a.h);
    else SDL_ConvertPixels(a.w, a.h, SDL_PIXELFORMAT_RGBA32, frame.pixels.Row(a.y) + a.x, pitch, format, to, surface->pitch);
  }
  if (SDL_MUSTLOCK(surface)) SDL_UnlockSurface(surface);
  if (!areas.empty()) SDL_UpdateWindowSurfaceRects(sdl_->window, areas.data(), static_cast<int>(areas.size()));
  sdl_->exposed = false;
  sdl_->shownSurface = surface;
}

void Window::Pace(int targetFrameRate) {
  using namespace std::chrono;
  int fps = targetFrameRate > 0 ? targetFrameRate : 60;
  auto frame = duration_cast<steady_clock::duration>(duration<double>(1.0 / fps));
  auto now = steady_clock::now();
  // The mark advances by whole frames instead of restarting from now, so waking 2 ms late shortens
  // the next sleep by 2 ms and the average rate holds. At 60, a mark 50 ms behind is caught up by
  // frames that do not sleep; one 100 ms behind, more than four frames, is dropped and pacing
  // starts afresh.
  if (sdl_->paceMark == steady_clock::time_point{} || now - sdl_->paceMark > frame * 4) sdl_->paceMark = now;
  sdl_->paceMark += frame;
  if (sdl_->paceMark > now) std::this_thread::sleep_until(sdl_->paceMark);
}

double Window::FrameSeconds() {
  auto now = std::chrono::steady_clock::now();
  double seconds = sdl_->lastFrame == std::chrono::steady_clock::time_point{}
                       ? 1.0 / 60
                       : std::chrono::duration<double>(now - sdl_->lastFrame).count();
  // The mark moves to now even when the result is cut, so a two-second stall yields 0.25 once and
  // the rest is not paid out by later calls.
  sdl_->lastFrame = now;
  return std::min(seconds, 0.25);  // a stall must not fast-forward the game
}
