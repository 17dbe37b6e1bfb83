#pragma once
// Pictures and labels made ready before their first draw, one a frame, where the player does not
// see the cost: behind the loading screen, under a win popup. The budget counts pictures and
// labels, not time, so a headless run readies the same one in the same frame every time.

#include <memory>
#include <vector>

#include "platform/routine/Routine.hpp"
#include "platform/ui/Text.hpp"

class GameObject;
class Texture;
struct PreparedTree;

// Held weakly: a picture stays only as long as whatever shows it does.
using PictureList = std::vector<std::weak_ptr<const Texture>>;

// Adds the pictures the sprites and images of a live tree (inactive parts too) or of a loaded
// template would show, in tree order, leaving out those listed already or ready to draw.
void ListUnready(const GameObject& root, PictureList& pictures);
void ListUnready(const PreparedTree& tree, PictureList& pictures);

// The labels of a loaded template as they would first show on the current screen, in tree order
// (those under a safe area, whose room the device decides, left out).
void ListAhead(const PreparedTree& tree, std::vector<TextAhead>& texts);

// Paints the pictures and measures their coverage, then rasterises the labels' glyphs, one a frame
// from the next; a picture freed or drawn before its turn costs no frame.
Routine PaintAhead(PictureList pictures, std::vector<TextAhead> texts = {});
