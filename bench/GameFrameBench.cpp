// The game's own frame: level 1 under its HUD at 1080 x 1920, drawn whole, drawn when nothing
// changed, and a stepped frame of the idle level, each next to its references from the same run:
// memset and memcpy of the frame, and SDL2's software renderer on the same draw list.
// Goals: a full redraw at most 2 ms and at most half of SDL2's; a clear at most twice memset.

#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <cstring>
#include <filesystem>
#include <map>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "bench/ShippedStart.hpp"
#include "platform/engine/Engine.hpp"
#include "platform/render/DrawList.hpp"
#include "platform/render/WorldRenderer.hpp"

namespace {

constexpr int kWidth = 1080, kHeight = 1920;

// The game on level 1 playable, with the HUD up; made once for every benchmark.
Engine& GameOnLevel1() {
  static ProbeServer probe;
  static std::unique_ptr<Engine> engine = [] {
    EngineSettings settings;
    settings.contentRoot = std::filesystem::path(RIDDLET_SOURCE_DIR) / "content";
    settings.dataDir = std::filesystem::temp_directory_path() / "riddlet-bench-frame";
    std::filesystem::remove_all(settings.dataDir);
    settings.screenWidth = kWidth;
    settings.screenHeight = kHeight;
    settings.headless = true;
    auto e = std::make_unique<Engine>(settings);
    if (std::string error = PlayToLevel1(*e, probe); !error.empty())
      throw std::runtime_error("cannot reach level 1: " + error);
    return e;
  }();
  return *engine;
}

size_t FrameBytes() { return static_cast<size_t>(kWidth) * kHeight * sizeof(Color32); }

double DirtyPixels(const FrameBuffer& frame) {
  double pixels = 0;
  for (const PixelRect& r : frame.dirty()) pixels += static_cast<double>(r.width) * r.height;
  return pixels;
}

// The commands of the last full redraw, for the reference to draw the same frame.
std::optional<size_t> redrawCommands;

// A frame of level 1, drawn once.
struct Level1Frame {
  Level1Frame() { renderer.Draw(frame); }
  Engine& engine = GameOnLevel1();
  WorldRenderer& renderer = engine.Extension<WorldRenderer>();
  FrameBuffer frame{kWidth, kHeight};
};

void BM_FrameMemset(benchmark::State& state) {
  std::vector<Color32> frame(FrameBytes() / sizeof(Color32));
  int value = 0;
  for (auto _ : state) {
    std::memset(static_cast<void*>(frame.data()), ++value & 0xFF, FrameBytes());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameMemset)->Unit(benchmark::kMillisecond);

void BM_FrameMemcpy(benchmark::State& state) {
  std::vector<Color32> from(FrameBytes() / sizeof(Color32)), to(from.size());
  for (auto _ : state) {
    std::memcpy(static_cast<void*>(to.data()), from.data(), FrameBytes());
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameMemcpy)->Unit(benchmark::kMillisecond);

// What the world pass's clear costs: an opaque colour that is not one byte repeated.
void BM_FrameClear(benchmark::State& state) {
  FrameBuffer frame(kWidth, kHeight);
  Rasterizer raster(frame.pixels);
  for (auto _ : state) {
    raster.Clear(Color(0.2f, 0.4f, 0.6f, 1));
    benchmark::ClobberMemory();
  }
}
BENCHMARK(BM_FrameClear)->Unit(benchmark::kMillisecond);

// Everything again: the draw list recorded and replayed over the whole frame.
void BM_Level1FullRedraw(benchmark::State& state) {
  Level1Frame level;
  for (auto _ : state) {
    level.frame.shown.reset();  // as if the frame showed nothing yet
    level.renderer.Draw(level.frame);
  }
  redrawCommands = level.frame.shown->commands().size();
  state.counters["draws"] = static_cast<double>(*redrawCommands);
}
BENCHMARK(BM_Level1FullRedraw)->Unit(benchmark::kMillisecond);

// SDL2's software renderer on the commands of the same frame (it has no stencil for mask stamps;
// the level and HUD use none). Vertices are converted before the clock runs.
class SdlFrame {
 public:
  explicit SdlFrame(const DrawList& list) {
    surface_ = SDL_CreateRGBSurfaceWithFormat(0, kWidth, kHeight, 32, SDL_PIXELFORMAT_RGBA32);
    renderer_ = SDL_CreateSoftwareRenderer(surface_);
    for (const DrawList::Command& c : list.commands()) Convert(list, c);
  }
  ~SdlFrame() {
    for (auto& [texture, sdl] : textures_) SDL_DestroyTexture(sdl);
    SDL_DestroyRenderer(renderer_);
    SDL_FreeSurface(surface_);
  }
  bool ok() const { return renderer_ != nullptr; }
  size_t draws() const { return draws_.size(); }

  void Draw() {
    for (const Call& d : draws_) {
      SDL_RenderSetClipRect(renderer_, &d.clip);
      if (d.clear) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, d.color.r, d.color.g, d.color.b, d.color.a);
        SDL_RenderFillRect(renderer_, &d.clip);
        continue;
      }
      if (d.copy) {
        SDL_SetTextureColorMod(d.texture, d.color.r, d.color.g, d.color.b);
        SDL_SetTextureAlphaMod(d.texture, d.color.a);
        SDL_RenderCopyExF(renderer_, d.texture, &d.source, &d.dest, 0, nullptr, d.flip);
        continue;
      }
      SDL_RenderGeometry(renderer_, d.texture, d.vertices.data(), static_cast<int>(d.vertices.size()),
                         d.indices.data(), static_cast<int>(d.indices.size()));
    }
    SDL_RenderFlush(renderer_);
  }

 private:
  struct Call {
    SDL_Rect clip;
    bool clear = false;
    SDL_Color color{};
    SDL_Texture* texture = nullptr;
    bool copy = false;  // an upright picture: SDL's own blit, its fastest path
    SDL_Rect source{};
    SDL_FRect dest{};
    SDL_RendererFlip flip = SDL_FLIP_NONE;
    std::vector<SDL_Vertex> vertices;
    std::vector<int> indices;
  };

  static SDL_Color Bytes(Color c) {
    Color32 b = Color32::From(c);
    return {b.r, b.g, b.b, b.a};
  }

  SDL_Texture* TextureOf(const DrawList::Command& c) {
    if (!c.texture) return nullptr;
    SDL_Texture*& sdl = textures_[c.texture];
    if (!sdl) {
      const Texture& t = *c.texture;
      sdl = SDL_CreateTexture(renderer_, SDL_PIXELFORMAT_RGBA32, SDL_TEXTUREACCESS_STATIC, t.width(), t.height());
      SDL_UpdateTexture(sdl, nullptr, t.pixels().data(), t.width() * static_cast<int>(sizeof(Color32)));
      SDL_SetTextureBlendMode(sdl, SDL_BLENDMODE_BLEND);
      SDL_SetTextureScaleMode(sdl, c.filter == TextureFilter::Bilinear ? SDL_ScaleModeLinear : SDL_ScaleModeNearest);
    }
    return sdl;
  }

  // A textured quad 0-1-2-3 with its sides along the axes and one colour becomes a blit.
  static bool Upright(const DrawList& list, const DrawList::Command& c, Call& d) {
    auto v = list.vertices(c);
    if (!c.texture || v.size() != 4 || list.indices(c).size() != 6) return false;
    for (const RasterVertex& corner : v)
      if (!(corner.color == v[0].color)) return false;
    if (!(v[0].position.y == v[1].position.y && v[1].position.x == v[2].position.x &&
          v[2].position.y == v[3].position.y && v[3].position.x == v[0].position.x))
      return false;
    float x0 = std::min(v[0].position.x, v[2].position.x), x1 = std::max(v[0].position.x, v[2].position.x);
    float y0 = std::min(v[0].position.y, v[2].position.y), y1 = std::max(v[0].position.y, v[2].position.y);
    float tw = static_cast<float>(c.texture->width()), th = static_cast<float>(c.texture->height());
    float u0 = std::min(v[0].uv.x, v[2].uv.x), u1 = std::max(v[0].uv.x, v[2].uv.x);
    float t0 = 1 - std::max(v[0].uv.y, v[2].uv.y), t1 = 1 - std::min(v[0].uv.y, v[2].uv.y);
    d.copy = true;
    d.dest = {x0, y0, x1 - x0, y1 - y0};
    d.source = {static_cast<int>(u0 * tw + 0.5f), static_cast<int>(t0 * th + 0.5f),
                static_cast<int>((u1 - u0) * tw + 0.5f), static_cast<int>((t1 - t0) * th + 0.5f)};
    int flip = (v[0].position.x > v[1].position.x) != (v[0].uv.x > v[1].uv.x) ? SDL_FLIP_HORIZONTAL : 0;
    // Screen y grows down, texture v grows up: an upright picture has v falling as y grows.
    if ((v[1].position.y < v[2].position.y) != (v[1].uv.y > v[2].uv.y)) flip |= SDL_FLIP_VERTICAL;
    d.flip = static_cast<SDL_RendererFlip>(flip);
    Color k = c.color;
    d.color = Bytes({v[0].color.r * k.r, v[0].color.g * k.g, v[0].color.b * k.b, v[0].color.a * k.a});
    return true;
  }

  void Convert(const DrawList& list, const DrawList::Command& c) {
    Call d;
    d.clip = {c.clip.x, c.clip.y, c.clip.width, c.clip.height};
    switch (c.kind) {
      case DrawList::Kind::Clear:
        d.clear = true;
        d.color = Bytes(c.color);
        break;
      case DrawList::Kind::Fill: {
        auto points = list.points(c);
        for (const Vector2& p : points) d.vertices.push_back({{p.x, p.y}, Bytes(c.color), {0, 0}});
        for (int i = 1; i + 1 < static_cast<int>(points.size()); ++i) d.indices.insert(d.indices.end(), {0, i, i + 1});
        break;
      }
      case DrawList::Kind::Triangles:
        d.texture = TextureOf(c);
        if (Upright(list, c, d)) break;
        for (const RasterVertex& v : list.vertices(c)) {
          Color k{v.color.r * c.color.r, v.color.g * c.color.g, v.color.b * c.color.b, v.color.a * c.color.a};
          d.vertices.push_back({{v.position.x, v.position.y}, Bytes(k), {v.uv.x, 1 - v.uv.y}});
        }
        for (uint32_t i : list.indices(c)) d.indices.push_back(static_cast<int>(i));
        break;
      default:
        return;
    }
    draws_.push_back(std::move(d));
  }

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::map<const Texture*, SDL_Texture*> textures_;
  std::vector<Call> draws_;
};

// The reference draws the frame a full redraw draws now, command for command: the benchmarks
// above and this one see the game before the idle step below moves it on.
void BM_Level1SdlSoftwareRenderer(benchmark::State& state) {
  Level1Frame level;  // its first frame is a full redraw
  const DrawList& list = *level.frame.shown;
  SdlFrame sdl(list);
  if (!sdl.ok()) return state.SkipWithError(SDL_GetError());
  if (sdl.draws() != list.commands().size())
    return state.SkipWithError("the frame holds commands SDL cannot draw");
  if (redrawCommands && *redrawCommands != sdl.draws())
    return state.SkipWithError("not the frame the full redraw drew");
  for (auto _ : state) sdl.Draw();
  state.counters["draws"] = static_cast<double>(sdl.draws());
}
BENCHMARK(BM_Level1SdlSoftwareRenderer)->Unit(benchmark::kMillisecond);

// The same frame again with nothing changed: recorded, compared, nothing drawn.
void BM_Level1UnchangedFrame(benchmark::State& state) {
  Level1Frame level;
  for (auto _ : state) level.renderer.Draw(level.frame);
  state.counters["dirty_pixels"] = DirtyPixels(level.frame);
}
BENCHMARK(BM_Level1UnchangedFrame)->Unit(benchmark::kMillisecond);

// The idle level as the window runs it: one step of the game, then its frame.
void BM_Level1IdleStepAndFrame(benchmark::State& state) {
  Level1Frame level;
  double dirty = 0;
  for (auto _ : state) {
    level.engine.Step();
    level.renderer.Draw(level.frame);
    dirty += DirtyPixels(level.frame);
  }
  state.counters["dirty_pixels"] = benchmark::Counter(dirty, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_Level1IdleStepAndFrame)->Unit(benchmark::kMillisecond);

}  // namespace
