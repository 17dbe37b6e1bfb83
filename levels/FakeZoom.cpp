/*
 * Places the zoom object on the glass, then shifts the picture the opposite way.
 */
#include "levels/FakeZoom.hpp"

#include "platform/content/Reflect.hpp"

void FakeZoom::LateUpdate() {
  if (glass) transform().SetPosition(glass->transform().position());
  // Needs the position set just above: with no offset and the glass at (2, 1, 0), the target goes
  // to (-2, -1, 0).
  if (target) target->transform().SetLocalPosition(offset - transform().position());
  transform().SetLocalScale({sizeZoom, sizeZoom, sizeZoom});
}

void FakeZoom::Reflect(TypeBuilder<FakeZoom>& t) {
  t.Field("target", &FakeZoom::target)
      .Field("glass", &FakeZoom::glass)
      .Field("sizeZoom", &FakeZoom::sizeZoom)
      .Field("offset", &FakeZoom::offset);
}

REGISTER_COMPONENT(FakeZoom)
