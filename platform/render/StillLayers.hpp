#pragma once
// The composed pixels of the still layers under one that keeps changing (a tutorial hand over a
// level): its area is then redrawn as a copy of what lies below it plus its own few commands,
// not through every layer down to the backdrop.
//
// It holds what the first commands of a frame's list draw, in the tiles asked for so far. The
// frame after may use it while its list starts with those same commands, one for one; the first
// that differs lies above, so the copy is what a full redraw would compose there. A change
// among them in one frame alone (a blink below the hand) drops only the tiles it touched; changes
// two frames running drop the copy. Lists whose still part draws into a mask are redrawn in
// full: a mask's pixels are not kept.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "platform/render/Texture.hpp"

class DrawList;

class StillLayers {
 public:
  // Redraws `frame`'s changed rectangles as `list` draws them; `shown` is the list its pixels
  // showed, or nothing, and `lead` how many leading commands the two share. `list` is what they
  // show next.
  void Redraw(FrameBuffer& frame, const DrawList& list, const DrawList* shown, size_t lead);

 private:
  // Composes the still layers in the tiles of `area` not yet kept.
  void Keep(const DrawList& list, PixelRect area);
  void Forget(PixelRect area);
  // The tiles `area` covers: first column and row, one past the last.
  struct Tiles {
    int x0, y0, x1, y1;
  };
  Tiles TilesOf(PixelRect area) const;

  std::unique_ptr<Texture> pixels_;
  size_t depth_ = 0;     // how many leading commands `pixels_` holds; none: nothing kept
  size_t lastLead_ = 0;  // the shared lead of the last frame that changed
  std::vector<uint8_t> kept_;  // per tile, row by row: whether `pixels_` holds them there
  int columns_ = 0, rows_ = 0;
  // The list last redrawn, whose lead `pixels_` holds: another frame drawn between breaks the chain.
  const DrawList* last_ = nullptr;
};
