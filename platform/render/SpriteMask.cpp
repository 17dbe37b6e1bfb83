/*
 * Registers the mask component and names the two fields that reflection exposes.
 */
#include "platform/render/SpriteMask.hpp"

#include "platform/content/Reflect.hpp"

void SpriteMask::Reflect(TypeBuilder<SpriteMask>& t) {
  t.Field("sprite", &SpriteMask::sprite).Field("alphaCutoff", &SpriteMask::alphaCutoff);
}

REGISTER_COMPONENT(SpriteMask)
