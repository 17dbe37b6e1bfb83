#pragma once
// How authored references find their objects when values are written into instances: a loaded
// template names objects by node (their index in the template's tree), a live clone by the
// original object.

#include <unordered_map>
#include <vector>

#include "platform/runtime/GameObject.hpp"

// The objects made for a template's nodes, by node index.
class InstanceBinding {
 public:
  explicit InstanceBinding(const std::vector<GameObject*>& objects) : objects_(objects) {}

  GameObject* ObjectAt(int node) const {
    return node < 0 ? nullptr : objects_[static_cast<size_t>(node)];
  }
  template <typename T>
  T* ComponentAt(int node) const {
    GameObject* object = ObjectAt(node);
    return object ? object->GetComponent<T>() : nullptr;
  }

 private:
  const std::vector<GameObject*>& objects_;
};

// Original objects and components of a cloned tree mapped to their copies.
class CloneMap {
 public:
  void Add(const Object& original, Object& copy) { copies_[&original] = &copy; }

  // The copy when the target is inside the cloned tree, otherwise the same target.
  template <typename T>
  Ref<T> Remap(const Ref<T>& ref) const {
    auto it = copies_.find(ref.address());
    return it == copies_.end() ? ref : Ref<T>(dynamic_cast<T*>(it->second));
  }

 private:
  std::unordered_map<const Object*, Object*> copies_;
};
