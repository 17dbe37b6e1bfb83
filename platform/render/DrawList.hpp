#pragma once
// The drawing commands of one frame, recorded instead of drawn, so that a frame can be compared
// with the one its pixels show and redrawn only where the two differ.
//
// A pixel's colour depends only on the commands that touch it, in their order, and on the
// textures and mask they read. So where two lists differ only in commands that touch neither
// a pixel's old nor its new area, that pixel stays as it is; everything else is a change.
// Replaying the commands clipped to a change gives the pixels a full redraw gives (the
// rasteriser steps every span from the same start whatever its clip). A command whose pixels a
// later clear, opaque fill or opaque picture all paint over is left out of a replay: it cannot
// show; one they paint over in part is drawn only around them. For the same reason a change wholly
// under an opaque area of a command that stayed the same above it, in both frames, is no change
// (a level built under the loading screen).
//
// A draw seen only inside a mask touches only what the stamps since the mask was last cleared
// whole may have set, so its bounds end there: a big picture behind a small magnifier changes
// only the magnifier's pixels.

#include <cstddef>
#include <cstdint>
#include <span>
#include <vector>

#include "platform/render/Rasterizer.hpp"

class DrawList {
 public:
  enum class Kind : uint8_t { Clear, ClearMask, Fill, Triangles, Stamp };
  struct Command {
    Kind kind;
    MaskTest test = MaskTest::None;
    TextureWrap wrap = TextureWrap::Clamp;
    TextureFilter filter = TextureFilter::Nearest;
    PixelRect clip;
    PixelRect bounds;  // what it may touch, within its clip
    PixelRect opaque;  // what it paints over whatever lies under it, within its clip
    MaskBuffer* mask = nullptr;
    const Texture* texture = nullptr;
    uint64_t textureId = 0, textureVersion = 0;  // what it reads, as it was
    Color color;                                 // fill, clear or tint
    float cutoff = 0;
    uint32_t first = 0, count = 0;  // points or vertices
    uint32_t firstIndex = 0, indexCount = 0;
  };

  void Reset();
  size_t size() const { return commands_.size(); }

  // The rasteriser's operations, with its clip and mask state at the time.
  void AddClear(PixelRect clip, Color color);
  void AddClearMask(PixelRect clip, MaskBuffer& mask);
  void AddFill(PixelRect clip, const MaskBuffer* mask, MaskTest test, std::span<const Vector2> points,
               Color color);
  void AddTriangles(PixelRect clip, const MaskBuffer* mask, MaskTest test,
                    std::span<const RasterVertex> vertices, std::span<const uint32_t> indices,
                    const TextureSampling& sampling, Color tint);
  void AddStamp(PixelRect clip, MaskBuffer& mask, std::span<const RasterVertex> vertices,
                std::span<const uint32_t> indices, const TextureSampling& sampling, float cutoff);

  // Where the first `count` commands of this list draw differently from those of `before`, cut
  // to `frame`: a few rectangles that do not overlap. `lead` is SameLead(before).
  std::vector<PixelRect> Changes(const DrawList& before, PixelRect frame, size_t lead,
                                 size_t count = SIZE_MAX) const;
  // How many leading commands this list shares with `before`, one for one.
  size_t SameLead(const DrawList& before) const;
  // Whether any of the first `count` commands draws into a mask.
  bool DrawsMask(size_t count) const;
  // Runs the commands that touch `area`, each clipped to it. A large area is drawn in `bands`
  // rows of bands at once (0: as the draw workers have threads), with the same pixels.
  void Replay(Texture& target, PixelRect area, int bands = 0) const { ReplayPart(target, area, 0, size(), bands); }
  // The same for the commands from `from` up to `to` alone, on what `target` holds in `area`.
  void ReplayPart(Texture& target, PixelRect area, size_t from, size_t to, int bands = 0) const;

  // What was recorded, for another backend to draw the same.
  const std::vector<Command>& commands() const { return commands_; }
  std::span<const Vector2> points(const Command& c) const { return {points_.data() + c.first, c.count}; }
  std::span<const RasterVertex> vertices(const Command& c) const {
    return {vertices_.data() + c.first, c.count};
  }
  std::span<const uint32_t> indices(const Command& c) const {
    return {indices_.data() + c.firstIndex, c.indexCount};
  }

 private:
  Command& Add(Kind kind, PixelRect clip, const MaskBuffer* mask, MaskTest test);
  void Sample(Command& c, const TextureSampling& sampling);
  void AddVertices(Command& c, std::span<const RasterVertex> vertices, std::span<const uint32_t> indices);
  bool Same(const Command& a, const DrawList& other, const Command& b) const;
  // What later opaque draws paint over of a command: all it may touch, or the parts in `by`.
  struct Covered {
    bool whole = false;
    uint8_t count = 0;
    PixelRect by[Rasterizer::kMostCovers];
  };
  // For each command before `to`, what later ones before `to` paint over of it in `area`.
  std::vector<Covered> Hidden(PixelRect area, size_t to) const;
  void ReplayBand(Texture& target, PixelRect band, Rasterizer::DirtyMarks marks, size_t from, size_t to,
                  const std::vector<Covered>& hidden) const;
  // Cuts a draw seen only inside its mask to what the mask may hold.
  void KeepInsideMask(Command& c) const;
  void Run(Rasterizer& raster, const Command& c) const;

  std::vector<Command> commands_;
  std::vector<Vector2> points_;
  std::vector<RasterVertex> vertices_;
  std::vector<uint32_t> indices_;
  // Masks cleared whole in this list, and what the stamps since may have set in each.
  struct Stamped {
    const MaskBuffer* mask;
    PixelRect area;
  };
  std::vector<Stamped> stamped_;
};
