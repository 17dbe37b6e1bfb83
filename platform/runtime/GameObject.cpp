/*
 * Passes creation, activation and attachment on to the World, which GameObject uses to carry them
 * out.
 */
#include "platform/runtime/GameObject.hpp"

#include "platform/runtime/World.hpp"

GameObject::GameObject(World& world, std::string name, uint64_t sequence)
    : world_(&world), name_(std::move(name)), sequence_(sequence), transform_(*this) {}

GameObject* GameObject::Create(std::string name, Transform* parent) {
  return World::Current().CreateObject(std::move(name), parent);
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  // A destroyed object still stores the flag, but its hierarchy is no longer refreshed.
  if (!IsDestroyed()) world_->RefreshActive(*this);
}

Component* GameObject::AddComponent(std::unique_ptr<Component> component) {
  Component* raw = component.get();
  world_->Attach(*this, std::move(component));
  return raw;
}

// The root decides for its whole tree: a child's own scene_ is not read, and -1 means the root has
// dontDestroyOnLoad_ set.
int GameObject::sceneHandle() const {
  const Transform* t = &transform_;
  while (t->parent()) t = t->parent();
  const GameObject& root = t->gameObject();
  return root.dontDestroyOnLoad_ ? -1 : root.scene_;
}
