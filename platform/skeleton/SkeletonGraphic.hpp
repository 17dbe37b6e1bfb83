#pragma once
// An animated skeleton in the UI layer, drawn with the UI in hierarchy order.

#include "platform/skeleton/SkeletonComponent.hpp"

class SkeletonGraphic : public SkeletonComponent {
 public:
  static void Reflect(TypeBuilder<SkeletonGraphic>& t);
};
