/*
 * Registers SkeletonGraphic as a component, reflecting only its SkeletonComponent base.
 */
#include "platform/skeleton/SkeletonGraphic.hpp"

#include "platform/content/Reflect.hpp"

void SkeletonGraphic::Reflect(TypeBuilder<SkeletonGraphic>& t) { t.Base<SkeletonComponent>(); }

REGISTER_COMPONENT(SkeletonGraphic)
