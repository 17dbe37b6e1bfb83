#pragma once
// A 3D collider made of a mesh's triangles, through its object's full transform. Rays hit both
// sides of every triangle. Scene ray casts are in Physics.hpp.

#include <memory>

#include "platform/physics/ColliderSet.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/runtime/Component.hpp"

struct RaycastHit;
template <typename T>
class TypeBuilder;

class MeshCollider : public Behaviour {
 public:
  // The mesh to hit; when unset, the mesh of the object's MeshFilter.
  std::shared_ptr<const Mesh> mesh;

  // The mesh in use now, or null.
  std::shared_ptr<const Mesh> sharedMesh() const;
  // The nearest hit on this collider no farther than maxDistance along the ray. A mesh that
  // cannot be used (an index out of range, ...) is never hit and reported once.
  bool Raycast(const Ray& ray, RaycastHit& hit, float maxDistance) const;

  static void Reflect(TypeBuilder<MeshCollider>& t);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool Usable(const std::shared_ptr<const Mesh>& used) const;

  ColliderSet<MeshCollider>* set_ = nullptr;     // the set it joined while enabled
  mutable std::shared_ptr<const Mesh> checked_;  // the last mesh checked, and its verdict
  mutable bool checkedUsable_ = false;
};
