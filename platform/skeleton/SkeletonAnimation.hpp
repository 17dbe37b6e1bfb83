#pragma once
// An animated skeleton in the world, drawn among the sprites by its sorting layer and order.

#include "platform/skeleton/SkeletonComponent.hpp"

class SkeletonAnimation : public SkeletonComponent {
 public:
  int sortingLayer = 0;  // higher layers draw on top of lower ones
  int sortingOrder = 0;  // within a layer, higher draws on top

  static void Reflect(TypeBuilder<SkeletonAnimation>& t);
};
