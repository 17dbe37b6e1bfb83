#pragma once
// The framework's single-instance component: the one found among the loaded scene objects, or a
// new one on an object of its own that survives scene loads. Once an instance of T has been
// destroyed (normally at exit), no new one is made until another T is created.

#include <mutex>
#include <string>

#include "platform/engine/Engine.hpp"
#include "platform/log/Log.hpp"
#include "platform/runtime/TypeName.hpp"

namespace Korvan {

template <typename T>
class Singleton : public Behaviour {
 public:
  static bool IsExist() { return static_cast<bool>(State().instance); }

  // The instance if there is one, never a new one: for callers that only tell an existing
  // instance something (a new one made while the scene is torn down would outlive the engine).
  static T* Existing() {
    auto& state = State();
    if (!state.instance && !state.applicationIsQuitting) state.instance = FindObjectOfType<T>();
    return state.instance.get();
  }

  static T* Instance() {
    auto& state = State();
    if (state.applicationIsQuitting) {
      Log::Warning("[Singleton] Instance '" + TypeNameOf<T>() +
                   "' already destroyed on application quit. Won't create again - returning null.");
      return nullptr;
    }
    // Recursive: T's Awake runs inside the creation below and may ask for Instance again.
    std::lock_guard lock(_lock);
    if (state.instance) return state.instance.get();
    state.instance = FindObjectOfType<T>();
    if (FindObjectsOfType<T>().size() > 1) {
      Log::Error(
          "[Singleton] Something went really wrong  - there should never be more than 1 singleton! "
          "Reopening the scene might fix it.");
      return state.instance.get();
    }
    if (!state.instance) {
      GameObject* object = GameObject::Create("");
      T* created = object->AddComponent<T>();
      if (!state.instance) state.instance = created;
      object->SetName("(singleton) " + TypeNameOf<T>());
      DontDestroyOnLoad(object);
      Log::Info("[Singleton] An instance of " + TypeNameOf<T>() + " is needed in the scene, so '" +
                object->name() + "' was created with DontDestroyOnLoad.");
    } else {
      Log::Info("[Singleton] Using instance already created: " +
                state.instance->gameObject().name());
    }
    return state.instance.get();
  }

 protected:
  Singleton() : state_(State()) { state_.applicationIsQuitting = false; }
  ~Singleton() override { state_.applicationIsQuitting = true; }

 private:
  // Per running game, so that a new engine starts with no instance and no quit.
  struct TypeState {
    Ref<T> instance;
    bool applicationIsQuitting = false;
  };
  static TypeState& State() { return Engine::Current().moduleStates().Of<TypeState>(); }

  static inline std::recursive_mutex _lock;
  TypeState& state_;  // engine services outlive the objects
};

}  // namespace Korvan
