#pragma once
// SDL2's software renderer on the commands of a recorded frame, the reference the frame
// benchmarks hold our rasteriser against. SDL has no stencil: mask stamps are left out and
// masked sprites drawn whole. Vertices are converted when it is made, before any clock runs.

#include <SDL.h>

#include <map>
#include <vector>

#include "platform/render/DrawList.hpp"

class SdlFrame {
 public:
  SdlFrame(const DrawList& list, int width, int height);
  ~SdlFrame();
  SdlFrame(const SdlFrame&) = delete;
  SdlFrame& operator=(const SdlFrame&) = delete;

  bool ok() const { return renderer_ != nullptr; }
  // The commands it draws: all but mask stamps and mask clears.
  size_t draws() const { return draws_.size(); }
  void Draw();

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

  SDL_Texture* TextureOf(const DrawList::Command& c);
  static bool Upright(const DrawList& list, const DrawList::Command& c, Call& d);
  void Convert(const DrawList& list, const DrawList::Command& c);

  SDL_Surface* surface_ = nullptr;
  SDL_Renderer* renderer_ = nullptr;
  std::map<const Texture*, SDL_Texture*> textures_;
  std::vector<Call> draws_;
};
