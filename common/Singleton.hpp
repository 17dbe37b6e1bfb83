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
    if (!m_Instance) m_Instance = FindObjectOfType<T>();
    if (!m_Instance) {
      GameObject* object = GameObject::Create("");
      T* created = object->AddComponent<T>();
      if (!m_Instance) m_Instance = created;
      object->SetName(TypeNameOf<T>() + " (Singleton)");
      DontDestroyOnLoad(object);
    }
    return m_Instance.get();
  }

 private:
  static inline std::recursive_mutex m_Lock;
  static inline Ref<T> m_Instance;
};

}  // namespace Zevra::Common
