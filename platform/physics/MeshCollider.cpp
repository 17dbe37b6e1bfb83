/*
 * Casts rays against a mesh's triangles in world space, and keeps the collider in the engine's
 * ColliderSet from OnEnable to OnDisable. A cast picks the mesh, asks Usable for its verdict,
 * moves every vertex through the object's transform and keeps the nearest triangle. The hit is
 * filled in only after a triangle was found, so a miss leaves the caller's struct untouched.
 */
#include "platform/physics/MeshCollider.hpp"

#include <cmath>
#include <vector>

#include "platform/content/Reflect.hpp"
#include "platform/log/Log.hpp"
#include "platform/physics/Physics.hpp"

std::shared_ptr<const Mesh> MeshCollider::sharedMesh() const {
  if (mesh) return mesh;
  auto* filter = GetComponent<MeshFilter>();
  return filter ? filter->mesh : nullptr;
}

// The verdict belongs to the mesh pointer: the check and its log line run again only when a
// different mesh comes into use.
bool MeshCollider::Usable(const std::shared_ptr<const Mesh>& used) const {
  if (checked_ == used) return checkedUsable_;
  std::string problem = used->Problem();
  if (!problem.empty())
    Log::Error("MeshCollider on '" + transform().Path() + "' cannot be hit: its mesh " + problem);
  checked_ = used;
  checkedUsable_ = problem.empty();
  return checkedUsable_;
}

bool MeshCollider::Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const {
  std::shared_ptr<const Mesh> used = sharedMesh();
  if (!used || !Usable(used)) return false;
  // With unit length, the ray parameter found below is a distance in world units and compares
  // directly with maxDistance.
  const Vector3 direction = ray.direction.Normalized();
  if (direction == Vector3{}) return false;

  // Tested in world space, so distances and normals are exact under any scale.
  Matrix4x4 toWorld = transform().localToWorldMatrix();
  std::vector<Vector3> world;
  world.reserve(used->vertices.size());
  for (Vector3 v : used->vertices) world.push_back(toWorld.MultiplyPoint(v));

  // Möller-Trumbore, without culling either side.
  float best = maxDistance, bestU = 0, bestV = 0;
  int found = -1;
  const std::vector<int>& tris = used->triangles;
  for (size_t t = 0; t + 2 < tris.size(); t += 3) {
    Vector3 a = world[tris[t]], e1 = world[tris[t + 1]] - a, e2 = world[tris[t + 2]] - a;
    Vector3 p = Vector3::Cross(direction, e2);
    // The tolerance scales with twice the triangle's area, so small and large triangles are judged
    // alike; the negated test also drops NaN.
    float det = Vector3::Dot(e1, p);
    // Edge-on (or a triangle without area): no hit.
    if (!(std::fabs(det) > 1e-7f * Vector3::Cross(e1, e2).Magnitude())) continue;
    float inverse = 1.0f / det;
    Vector3 s = ray.origin - a;
    float u = Vector3::Dot(s, p) * inverse;
    if (!(u >= 0 && u <= 1)) continue;
    Vector3 q = Vector3::Cross(s, e1);
    float v = Vector3::Dot(direction, q) * inverse;
    if (!(v >= 0 && u + v <= 1)) continue;
    // Negative distances lie behind the origin. Equality rejects only once a triangle is held, so
    // a first hit at exactly maxDistance counts.
    float distance = Vector3::Dot(e2, q) * inverse;
    // On a shared edge the earlier triangle keeps the hit.
    if (!(distance >= 0 && distance <= best) || (found >= 0 && distance == best)) continue;
    best = distance;
    bestU = u;
    bestV = v;
    found = static_cast<int>(t / 3);
  }
  if (found < 0) return false;

  const size_t first = static_cast<size_t>(found) * 3;
  const int i0 = tris[first], i1 = tris[first + 1], i2 = tris[first + 2];
  Vector3 normal = Vector3::Cross(world[i1] - world[i0], world[i2] - world[i0]).Normalized();
  if (Vector3::Dot(normal, direction) > 0) normal = -normal;
  const auto& uv = used->uv;
  hit.point = ray.origin + direction * best;
  hit.distance = best;
  // u and v weigh the second and third corners: u = 0.25 and v = 0.5 leave 0.25 for the first.
  hit.textureCoord = uv[i0] * (1 - bestU - bestV) + uv[i1] * bestU + uv[i2] * bestV;
  hit.normal = normal;
  hit.collider = const_cast<MeshCollider*>(this);
  hit.triangleIndex = found;
  return true;
}

void MeshCollider::OnEnable() {
  set_ = &ColliderSet<MeshCollider>::Current();
  set_->Add(this);
}

void MeshCollider::OnDisable() {
  // Leaves the set it joined, whichever engine is current by now.
  if (set_) set_->Remove(this);
  set_ = nullptr;
}

void MeshCollider::Reflect(TypeBuilder<MeshCollider>& t) { t.Field("mesh", &MeshCollider::mesh); }

REGISTER_COMPONENT(MeshCollider)
