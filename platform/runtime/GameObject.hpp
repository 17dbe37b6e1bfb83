/*
 * Holds an object's flags, transform and components, and finds components by type on the object,
 * below it or above it. The searches build on GetComponent and GetComponents, which walk
 * components_ in order, while the tree searches follow the Transform links. Changes to activity
 * and attachment go through the World, a friend that can reach the private state.
 */
#pragma once
// A named object in the scene: active flag, layer, transform and an ordered list of components.

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "platform/runtime/Object.hpp"
#include "platform/runtime/Transform.hpp"

// Declared only, because Component.hpp and this header include each other; the full Component
// comes in below the class, before the templates that call its members.
class Component;
class World;

constexpr int kUiLayer = 5;

class GameObject final : public Object {
 public:
  // A new active object in the current world, under the parent or at the root of the active scene.
  static GameObject* Create(std::string name, Transform* parent = nullptr);

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  bool activeSelf() const { return activeSelf_; }
  bool activeInHierarchy() const { return activeInHierarchy_; }
  void SetActive(bool active);
  int layer() const { return layer_; }
  void SetLayer(int layer) { layer_ = layer; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }
  World& world() const { return *world_; }
  // Position in creation order across the world.
  uint64_t sequence() const { return sequence_; }
  int sceneHandle() const;

  // Builds the component here, then takes the same path as the overload below. The static_cast is
  // sound because the object was just made as a T.
  template <typename T, typename... Args>
  T* AddComponent(Args&&... args) {
    return static_cast<T*>(AddComponent(std::make_unique<T>(std::forward<Args>(args)...)));
  }
  Component* AddComponent(std::unique_ptr<Component> component);

  template <typename T>
  T* GetComponent() const;
  template <typename T>
  std::vector<T*> GetComponents() const;
  template <typename T>
  T* GetComponentInChildren(bool includeInactive = false) const;
  template <typename T>
  std::vector<T*> GetComponentsInChildren(bool includeInactive = false) const;
  template <typename T>
  T* GetComponentInParent() const;

  // Live components, in the order they were added.
  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }

  GameObject(World& world, std::string name, uint64_t sequence);

 private:
  friend class World;
  World* world_;
  std::string name_;
  bool activeSelf_ = true;
  // Starts false even though activeSelf_ starts true. SetActive does not write it but asks
  // World::RefreshActive to, so the two can differ, as when a parent is inactive.
  bool activeInHierarchy_ = false;
  bool dontDestroyOnLoad_ = false;
  bool tornDown_ = false;
  int layer_ = 0;
  // sceneHandle() reads this from the root of the tree only.
  int scene_ = 0;
  uint64_t sequence_;
  Transform transform_;
  // Declared after transform_, so the components are destroyed first, while the transform still
  // exists.
  std::vector<std::unique_ptr<Component>> components_;
};

#include "platform/runtime/Component.hpp"

template <typename T>
T* GameObject::GetComponent() const {
  // A destroyed component can still be in the list, so it is skipped. dynamic_cast also matches
  // base classes: asking for Behaviour returns the first live component derived from it.
  for (auto& c : components_)
    if (!c->IsDestroyed())
      if (auto* t = dynamic_cast<T*>(c.get())) return t;
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponents() const {
  std::vector<T*> out;
  for (auto& c : components_)
    if (!c->IsDestroyed())
      if (auto* t = dynamic_cast<T*>(c.get())) out.push_back(t);
  return out;
}

// Depth first, starting with this object: a match anywhere under the first child wins over one on
// the second child.
template <typename T>
T* GameObject::GetComponentInChildren(bool includeInactive) const {
  // Returning here cuts off the whole subtree, so nothing below a destroyed object is found, nor
  // below an inactive one unless includeInactive is set.
  if (IsDestroyed() || (!includeInactive && !activeInHierarchy_)) return nullptr;
  if (auto* t = GetComponent<T>()) return t;
  for (auto* child : transform_.children())
    if (auto* t = child->gameObject().GetComponentInChildren<T>(includeInactive)) return t;
  return nullptr;
}

template <typename T>
std::vector<T*> GameObject::GetComponentsInChildren(bool includeInactive) const {
  std::vector<T*> out;
  if (IsDestroyed() || (!includeInactive && !activeInHierarchy_)) return out;
  // Parents come before their children, and siblings keep their order, so the first entry is what
  // GetComponentInChildren would return.
  out = GetComponents<T>();
  for (auto* child : transform_.children()) {
    auto more = child->gameObject().GetComponentsInChildren<T>(includeInactive);
    out.insert(out.end(), more.begin(), more.end());
  }
  return out;
}

template <typename T>
T* GameObject::GetComponentInParent() const {
  // Starts at this object, not its parent, and does not look at active flags, so a component on an
  // inactive ancestor is found too.
  for (const Transform* t = &transform_; t; t = t->parent())
    if (auto* c = t->gameObject().GetComponent<T>()) return c;
  return nullptr;
}
