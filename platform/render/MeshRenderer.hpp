#pragma once
// Draws the mesh of the object's MeshFilter with a material, sorted with the sprites (the erase
// cover is a quad mesh whose texture the game scratches). Both faces of a triangle are drawn.

#include "platform/render/Material.hpp"
#include "platform/runtime/Component.hpp"

template <typename T>
class TypeBuilder;

class MeshRenderer : public Component {
 public:
  Material material;
  int sortingLayer = 0;
  int sortingOrder = 0;

  static void Reflect(TypeBuilder<MeshRenderer>& t);
};
