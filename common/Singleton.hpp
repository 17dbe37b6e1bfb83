#pragma once
// One shared instance of a component class: the active one found in the loaded scenes, or a new
// one on an object of its own that survives scene loads.

#include <mutex>
#include <string>

#include "platform/engine/Engine.hpp"
#include "platform/runtime/TypeName.hpp"

namespace Zevra::Common {

template <typename T>
class Singleton : public Behaviour {
 public:
  static T* Instance() {
    // Recursive: T's Awake runs inside the creation below and may ask for Instance again.
    std::lock_guard lock(m_Lock);
    Ref<T>& instance = Engine::Current().moduleStates().Of<Kept>().instance;
    if (!instance) instance = FindObjectOfType<T>();
    if (!instance) {
      GameObject* object = GameObject::Create("");
      T* created = object->AddComponent<T>();
      if (!instance) instance = created;
      object->SetName(TypeNameOf<T>() + " (Singleton)");
      DontDestroyOnLoad(object);
    }
    return instance.get();
  }

 private:
  // The instance of the running engine.
  struct Kept {
    Ref<T> instance;
  };
  static inline std::recursive_mutex m_Lock;
};

}  // namespace Zevra::Common
