#include "platform/ui/PointerDownTarget.hpp"

#include <vector>

#include "platform/engine/Engine.hpp"
#include "platform/input/Input.hpp"
#include "platform/physics/Collider2D.hpp"
#include "platform/physics/Physics2D.hpp"
#include "platform/render/Camera.hpp"
#include "platform/ui/UiRaycaster.hpp"

namespace {

// One dispatch object per engine.
struct DispatchHolder {
  Ref<PointerDownDispatch> dispatch;
};

}  // namespace

PointerDownTarget::PointerDownTarget() { PointerDownDispatch::Ensure(); }

void PointerDownDispatch::Ensure() {
  if (!Engine::HasCurrent()) return;
  Engine& engine = Engine::Current();
  auto& holder = engine.moduleStates().Of<DispatchHolder>();
  if (holder.dispatch) return;
  GameObject* object = engine.world().CreateObject("PointerDown");
  holder.dispatch = object->AddComponent<PointerDownDispatch>();
  DontDestroyOnLoad(object);
}

void PointerDownDispatch::Update() {
  if (!Input::GetMouseButtonDown(0)) return;
  Camera* camera = Camera::main();
  if (!camera) return;
  Vector3 screen = Input::mousePosition();
  // What covers the world takes the press: the player tapped what they saw there.
  if (!UiRaycaster::RaycastAll({screen.x, screen.y}).empty()) return;
  Vector3 world = camera->ScreenToWorldPoint(screen);
  Collider2D* hit = Physics2D::OverlapPoint(Vector2{world.x, world.y});
  if (!hit) return;
  // Gathered first: a handler may add, remove or disable components of the object.
  std::vector<Ref<Component>> targets;
  for (const auto& c : hit->gameObject().components())
    if (dynamic_cast<PointerDownTarget*>(c.get())) targets.emplace_back(c.get());
  for (const Ref<Component>& target : targets) {
    if (target && target->isActiveAndEnabled())
      dynamic_cast<PointerDownTarget&>(*target).OnMouseDown();
  }
}
