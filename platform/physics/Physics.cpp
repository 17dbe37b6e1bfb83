/*
 * Finds the nearest mesh hit by asking the enabled colliders in turn, never farther than the best
 * hit so far.
 */
#include "platform/physics/Physics.hpp"

#include "platform/physics/MeshCollider.hpp"

bool Physics::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) {
  bool found = false;
  RaycastHit candidate;
  for (MeshCollider* collider : ColliderSet<MeshCollider>::Current().colliders()) {
    if (collider->IsDestroyed() ||
        !collider->Raycast(ray, candidate, found ? hit.distance : maxDistance))
      continue;
    // Only ties remain to be settled here, since a farther hit was already refused by the distance
    // limit.
    if (found && candidate.distance == hit.distance &&
        collider->gameObject().sequence() > hit.collider->gameObject().sequence())
      continue;
    hit = candidate;
    found = true;
  }
  return found;
}
