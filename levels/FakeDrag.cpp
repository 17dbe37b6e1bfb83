/*
 * Start records the position, a press sets `isDrag`, and Update keeps the object under the pointer
 * until a release puts it back, with z at 0.
 */
#include "levels/FakeDrag.hpp"

#include "platform/content/Reflect.hpp"
#include "platform/input/Input.hpp"

void FakeDrag::Start() {
  cam = Camera::main();
  originPos = Vector2(transform().position());
}

void FakeDrag::Update() {
  if (isDrag && cam) {
    Vector3 world = cam->ScreenToWorldPoint(Input::mousePosition());
    transform().SetPosition({world.x, world.y, 0});
  }
  if (Input::GetMouseButtonUp(0)) {
    isDrag = false;
    transform().SetPosition({originPos.x, originPos.y, 0});
  }
}

REGISTER_COMPONENT(FakeDrag)
