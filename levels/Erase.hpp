#pragma once
// A cover on a textured 3D mesh: a ray from the camera through the pointer finds the texture
// coordinates under it, and each step clears one disc of radius erSize there. The erased share
// counts the pixels whose red is at most 0.1 (erased pixels are transparent black). It erases
// only with isTest set.
#include "levels/EraseCover.hpp"
#include "platform/physics/MeshCollider.hpp"
#include "platform/physics/Physics.hpp"
#include "platform/render/Camera.hpp"
#include "platform/render/Mesh.hpp"
#include "platform/render/MeshRenderer.hpp"

class Erase : public EraseCover {
 public:
  RaycastHit hit;
  Ref<MeshRenderer> rend;
  Ref<Camera> cam;
  bool isTest = false;
  Ref<MeshCollider> meshCollider;
  Ref<MeshFilter> meshFilter;

  Erase() : EraseCover(Measure::Red, Color(0, 0, 0, 0), 0) {}

  // One disc at the hit's texture coordinates, then Check.
  void UpdateTexture(const RaycastHit& at);
  void ClearAll() override;
  // Known before the picture is copied at start, so that the level can tell at its beginning.
  std::string Problem() const override;

  static void Reflect(TypeBuilder<Erase>& t);

 protected:
  void Start() override;
  void Update() override;
};
