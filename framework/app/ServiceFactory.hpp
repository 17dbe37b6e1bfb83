#pragma once
// The framework's service registry: a requested type maps to a concrete type served either as one
// shared instance or as a new instance on every request. One registry per running game.

#include <map>
#include <memory>
#include <type_traits>
#include <typeindex>
#include <vector>

#include "platform/routine/Routine.hpp"
#include "platform/runtime/Component.hpp"
#include "platform/runtime/GameObject.hpp"
#include "platform/runtime/TypeName.hpp"

namespace Korvan {

// A registered instance of this kind survives the registry's Reset.
class IMultiSceneSingleton {
 public:
  virtual ~IMultiSceneSingleton() = default;
  virtual Routine HandleNewSceneLoaded() = 0;
};

class ServiceFactory {
 public:
  static ServiceFactory& Instance();

  template <typename TConcrete>
  void RegisterSingleton() {
    RegisterSingleton<TConcrete, TConcrete>();
  }
  template <typename TAbstract, typename TConcrete>
  void RegisterSingleton() {
    singletons_.insert_or_assign(typeid(TAbstract), &Make<TAbstract, TConcrete>);
  }
  // Serves `instance` as the shared TConcrete; a component is held weakly, by its object.
  template <typename TConcrete>
  void RegisterSingleton(std::shared_ptr<TConcrete> instance) {
    RegisterSingleton<TConcrete>();
    singletonInstances_.insert_or_assign(typeid(TConcrete),
                                         Held::Owned<TConcrete>(std::move(instance)));
  }
  template <typename TConcrete>
  void RegisterSingleton(TConcrete* instance) {
    static_assert(std::is_base_of_v<Component, TConcrete>, "plain instances are shared_ptrs");
    RegisterSingleton<TConcrete>();
    singletonInstances_.insert_or_assign(typeid(TConcrete), Held::OfComponent<TConcrete>(instance));
  }
  template <typename TAbstract, typename TConcrete>
  void RegisterTransient() {
    static_assert(!std::is_base_of_v<Component, TConcrete>, "components are served as singletons");
    transients_.insert_or_assign(typeid(TAbstract), &Make<TAbstract, TConcrete>);
  }

  // A transient comes back owned by the caller; a singleton stays owned by the registry (or, for
  // a component, by its object). Nothing (null) for an unregistered type.
  template <typename T>
  std::shared_ptr<T> Resolve(bool onlyExisting = false);

  // Keeps only the multi-scene singletons, each with its instance.
  void Reset();
  // Starts HandleNewSceneLoaded on every multi-scene singleton that is a scene component.
  void HandleNewSceneLoaded();
  bool IsEmpty() const { return singletons_.empty() && transients_.empty(); }

 private:
  // A shared instance as the registry keeps it.
  struct Held {
    std::shared_ptr<void> requested;  // points at the requested type's part of the object
    Ref<Component> component;         // set when the instance is a scene component
    IMultiSceneSingleton* multiScene = nullptr;

    template <typename Requested, typename C>
    static Held Owned(std::shared_ptr<C> object);
    template <typename Requested, typename C>
    static Held OfComponent(C* component);
    bool Gone() const { return component.address() && !component; }
  };
  // Makes the concrete type's instance, seen as the requested type.
  using Maker = Held (*)();
  template <typename TAbstract, typename TConcrete>
  static Held Make();

  std::map<std::type_index, Maker> singletons_;
  std::map<std::type_index, Maker> transients_;
  std::map<std::type_index, Held> singletonInstances_;
};

template <typename Requested, typename C>
ServiceFactory::Held ServiceFactory::Held::Owned(std::shared_ptr<C> object) {
  Held held;
  if constexpr (std::is_base_of_v<IMultiSceneSingleton, C>) held.multiScene = object.get();
  held.requested = std::shared_ptr<Requested>(std::move(object));
  return held;
}

template <typename Requested, typename C>
ServiceFactory::Held ServiceFactory::Held::OfComponent(C* component) {
  Held held;
  if constexpr (std::is_base_of_v<IMultiSceneSingleton, C>) held.multiScene = component;
  held.component = component;
  // Not owned: the object that carries the component decides its life.
  held.requested = std::shared_ptr<Requested>(std::shared_ptr<void>(), component);
  return held;
}

template <typename TAbstract, typename TConcrete>
ServiceFactory::Held ServiceFactory::Make() {
  static_assert(std::is_base_of_v<TAbstract, TConcrete>);
  static_assert(std::is_default_constructible_v<TConcrete>);
  if constexpr (std::is_base_of_v<Component, TConcrete>) {
    // Named after the requested type; the object ends with its scene.
    GameObject* object = GameObject::Create(TypeNameOf<TAbstract>() + " (singleton)");
    return Held::OfComponent<TAbstract>(object->AddComponent<TConcrete>());
  } else {
    return Held::Owned<TAbstract>(std::make_shared<TConcrete>());
  }
}

template <typename T>
std::shared_ptr<T> ServiceFactory::Resolve(bool onlyExisting) {
  auto point = [](const Held& held) {
    return held.Gone() ? nullptr : std::static_pointer_cast<T>(held.requested);
  };
  if (auto singleton = singletons_.find(typeid(T)); singleton != singletons_.end()) {
    if (auto found = singletonInstances_.find(typeid(T)); found != singletonInstances_.end())
      return point(found->second);
    if (onlyExisting) return nullptr;
    Held held = singleton->second();
    // Created this way, the instance's routine is made and dropped, never started.
    if (held.multiScene) held.multiScene->HandleNewSceneLoaded();
    return point(singletonInstances_.insert_or_assign(typeid(T), std::move(held)).first->second);
  }
  if (auto transient = transients_.find(typeid(T)); transient != transients_.end())
    return std::static_pointer_cast<T>(transient->second().requested);
  return nullptr;
}

}  // namespace Korvan
