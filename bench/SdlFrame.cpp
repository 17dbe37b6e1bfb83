/*
 * Replays a recorded draw list through SDL's software renderer into an off-screen RGBA surface.
 * The constructor turns the commands into calls, in list order, and uploads the textures they use;
 * Draw only hands those calls to SDL, so it can run repeatedly over the same data. Triangles go
 * one of two ways: a quad that passes Upright becomes a blit, the rest stay indexed geometry.
 */
#include "bench/SdlFrame.hpp"

#include <algorithm>

namespace {

SDL_Color Bytes(Color c) {
  Color32 b = Color32::From(c);
  return {b.r, b.g, b.b, b.a};
}

}  // namespace

SdlFrame::SdlFrame(const DrawList& list, int width, int height) {
  surface_ = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGBA32);
  renderer_ = surface_ ? SDL_CreateSoftwareRenderer(surface_) : nullptr;
  if (renderer_)
    for (const DrawList::Command& c : list.commands()) Convert(list, c);
}

// The order matters: destroying a renderer also frees its textures, so they go first, and the
// surface goes last because the renderer draws into it.
SdlFrame::~SdlFrame() {
  for (auto& [texture, sdl] : textures_) SDL_DestroyTexture(sdl);
  if (renderer_) SDL_DestroyRenderer(renderer_);
  if (surface_) SDL_FreeSurface(surface_);
}

void SdlFrame::Draw() {
  for (const Call& d : draws_) {
    SDL_RenderSetClipRect(renderer_, &d.clip);
    if (d.clear) {
      SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
      SDL_SetRenderDrawColor(renderer_, d.color.r, d.color.g, d.color.b, d.color.a);
      SDL_RenderFillRect(renderer_, &d.clip);
      continue;
    }
    if (d.copy) {
      // The tint is state kept on the SDL texture, which several calls may share, so it is set
      // again before each blit.
      SDL_SetTextureColorMod(d.texture, d.color.r, d.color.g, d.color.b);
      SDL_SetTextureAlphaMod(d.texture, d.color.a);
      SDL_RenderCopyExF(renderer_, d.texture, &d.source, &d.dest, 0, nullptr, d.flip);
      continue;
    }
    SDL_RenderGeometry(renderer_, d.texture, d.vertices.data(), static_cast<int>(d.vertices.size()),
                       d.indices.data(), static_cast<int>(d.indices.size()));
  }
  // SDL may queue calls; the flush carries them out before Draw returns, so a timing covers the
  // pixel work.
  SDL_RenderFlush(renderer_);
}

SDL_Texture* SdlFrame::TextureOf(const DrawList::Command& c) {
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
bool SdlFrame::Upright(const DrawList& list, const DrawList::Command& c, Call& d) {
  // Nothing is written to d until every test has passed, so on false the caller can go on with
  // triangles.
  auto v = list.vertices(c);
  if (!c.texture || v.size() != 4 || list.indices(c).size() != 6) return false;
  for (const RasterVertex& corner : v)
    if (!(corner.color == v[0].color)) return false;
  // Sides 0-1 and 2-3 must be level and the other two vertical, compared exactly; a quad turned by
  // 90 degrees fails too.
  if (!(v[0].position.y == v[1].position.y && v[1].position.x == v[2].position.x &&
        v[2].position.y == v[3].position.y && v[3].position.x == v[0].position.x))
    return false;
  float x0 = std::min(v[0].position.x, v[2].position.x), x1 = std::max(v[0].position.x, v[2].position.x);
  float y0 = std::min(v[0].position.y, v[2].position.y), y1 = std::max(v[0].position.y, v[2].position.y);
  float tw = static_cast<float>(c.texture->width()), th = static_cast<float>(c.texture->height());
  float u0 = std::min(v[0].uv.x, v[2].uv.x), u1 = std::max(v[0].uv.x, v[2].uv.x);
  // SDL counts rows from the top, so the larger v gives the upper edge: v from 0.5 to 1 on a
  // texture 100 high becomes 0 to 0.5, source rows 0 to 49.
  float t0 = 1 - std::max(v[0].uv.y, v[2].uv.y), t1 = 1 - std::min(v[0].uv.y, v[2].uv.y);
  d.copy = true;
  d.dest = {x0, y0, x1 - x0, y1 - y0};
  d.source = {static_cast<int>(u0 * tw + 0.5f), static_cast<int>(t0 * th + 0.5f),
              static_cast<int>((u1 - u0) * tw + 0.5f), static_cast<int>((t1 - t0) * th + 0.5f)};
  // Mirrored when x and u run opposite ways along side 0-1: x from 300 to 100 with u from 0 to 1
  // flips, both falling does not.
  int flip = (v[0].position.x > v[1].position.x) != (v[0].uv.x > v[1].uv.x) ? SDL_FLIP_HORIZONTAL : 0;
  // Screen y grows down, texture v grows up: an upright picture has v falling as y grows.
  if ((v[1].position.y < v[2].position.y) != (v[1].uv.y > v[2].uv.y)) flip |= SDL_FLIP_VERTICAL;
  d.flip = static_cast<SDL_RendererFlip>(flip);
  Color k = c.color;
  d.color = Bytes({v[0].color.r * k.r, v[0].color.g * k.g, v[0].color.b * k.b, v[0].color.a * k.a});
  return true;
}

void SdlFrame::Convert(const DrawList& list, const DrawList::Command& c) {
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
      // A fan from point 0, which fills a convex outline: five points give 0-1-2, 0-2-3 and 0-3-4.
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
