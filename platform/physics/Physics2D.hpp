#pragma once
// 2D scene queries over the colliders of active objects whose collider is enabled.
//
// Order of results (the first one is what a finger picks): topmost first, as sprites draw —
//   1. higher sortingLayer of the object's SpriteRenderer,
//   2. then higher sortingOrder,
//   3. then smaller world z (nearer the camera, which sits at z = -10 looking toward +z),
//   4. then the object created earlier, and on one object the collider added earlier.
// An object without a SpriteRenderer sorts as layer 0, order 0.
//
// Queries see every collider (place, shape and sorting) as it was at the frame's first query: the
// shapes are gathered once a frame into a grid, because transforms do not announce changes and
// re-reading a thousand of them costs hundreds of times a query. Colliders that are enabled,
// disabled or destroyed count at once. Code that moves objects and queries them again in the same
// frame calls SyncTransforms() in between. Collider2D::bounds() and OverlapPoint() always read
// the transform as it is.
//
// A layer mask selects objects by GameObject::layer() (bit 1 << layer); a negative radius
// overlaps nothing.

#include <vector>

#include "platform/math/Vector.hpp"

class Collider2D;

class Physics2D {
 public:
  static constexpr int kAllLayers = -1;

  // The first collider touching the circle, or null.
  static Collider2D* OverlapCircle(Vector2 point, float radius, int layerMask = kAllLayers);
  static std::vector<Collider2D*> OverlapCircleAll(Vector2 point, float radius,
                                                   int layerMask = kAllLayers);
  // The first collider containing the point (edges included), or null.
  static Collider2D* OverlapPoint(Vector2 point, int layerMask = kAllLayers);
  static std::vector<Collider2D*> OverlapPointAll(Vector2 point, int layerMask = kAllLayers);

  // The next query gathers the shapes again, from the transforms as they are now.
  static void SyncTransforms();
};
