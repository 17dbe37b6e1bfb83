/*
 * Registers the component and adds its two sorting fields to those that SkeletonComponent reflects
 * for content.
 */
#include "platform/skeleton/SkeletonAnimation.hpp"

#include "platform/content/Reflect.hpp"

void SkeletonAnimation::Reflect(TypeBuilder<SkeletonAnimation>& t) {
  t.Base<SkeletonComponent>()
      .Field("sortingLayer", &SkeletonAnimation::sortingLayer)
      .Field("sortingOrder", &SkeletonAnimation::sortingOrder);
}

REGISTER_COMPONENT(SkeletonAnimation)
