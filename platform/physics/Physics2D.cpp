/*
 * Passes each 2D overlap query to the running engine's collider index, which gives one collider or
 * a list.
 */
#include "platform/physics/Physics2D.hpp"

#include "platform/engine/Engine.hpp"
#include "platform/physics/ColliderIndex2D.hpp"

namespace {

ColliderIndex2D& Index() { return Engine::Current().services().Get<ColliderIndex2D>(); }

}  // namespace

Collider2D* Physics2D::OverlapCircle(Vector2 point, float radius, int layerMask) {
  return Index().First(point, radius, layerMask);
}

std::vector<Collider2D*> Physics2D::OverlapCircleAll(Vector2 point, float radius, int layerMask) {
  return Index().All(point, radius, layerMask);
}

// A point is a circle of radius 0, which can still hit because touching counts as overlapping.
Collider2D* Physics2D::OverlapPoint(Vector2 point, int layerMask) {
  return Index().First(point, 0, layerMask);
}

std::vector<Collider2D*> Physics2D::OverlapPointAll(Vector2 point, int layerMask) {
  return Index().All(point, 0, layerMask);
}

// Only sets a flag, so repeated calls before a query cost one gathering.
void Physics2D::SyncTransforms() { Index().MarkStale(); }
