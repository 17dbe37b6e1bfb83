#pragma once
// A piece of behaviour on a GameObject, with the lifecycle hooks the frame loop calls.
//
// Awake runs once, when the object is first active in the hierarchy (at creation for an active
// object); OnEnable/OnDisable bracket every period in which the component is active and enabled;
// Start runs once before the first Update; OnDestroy runs at the end of the frame in which the
// component (or its object) was destroyed. Hooks that are not overridden cost nothing per frame.

#include <cstdint>
#include <string>

#include "platform/runtime/Object.hpp"

class GameObject;
class Transform;
class World;
class Routine;
struct RoutineHandle;

class Component : public Object {
 public:
  ~Component() override = default;

  GameObject& gameObject() const { return *gameObject_; }
  Transform& transform() const;
  const std::string& name() const;
  // The demangled class name ("Zevra::Common::TimerComponent").
  std::string TypeName() const;

  virtual bool enabled() const { return true; }
  bool isActiveAndEnabled() const;

  template <typename T>
  T* GetComponent() const;

  // Routines run while the object is active in the hierarchy and stop when it is deactivated or
  // destroyed. The routine runs up to its first wait inside this call.
  RoutineHandle StartRoutine(Routine routine);
  void StopRoutine(const RoutineHandle& handle);
  void StopAllRoutines();

  // Components of a lower order update first; within one order, by object creation order.
  virtual int ExecutionOrder() const { return 0; }

 protected:
  virtual void Awake() {}
  virtual void OnEnable() {}
  virtual void Start() {}
  virtual void Update() { wantsUpdate_ = false; }
  virtual void LateUpdate() { wantsLateUpdate_ = false; }
  virtual void OnDisable() {}
  virtual void OnDestroy() {}

 private:
  friend class World;
  friend class GameObject;

  GameObject* gameObject_ = nullptr;
  uint64_t sequence_ = 0;
  int order_ = 0;  // ExecutionOrder(), read once before Start
  bool awoken_ = false;
  bool started_ = false;
  bool enabledState_ = false;  // OnEnable ran and OnDisable has not yet
  bool pendingStart_ = false;
  bool wantsUpdate_ = true;
  bool wantsLateUpdate_ = true;
  bool inUpdates_ = false;
  bool inLateUpdates_ = false;
  bool tornDown_ = false;
};

// A component that can be switched off without deactivating its object.
class Behaviour : public Component {
 public:
  bool enabled() const override { return enabled_; }
  void SetEnabled(bool value);

 private:
  bool enabled_ = true;
};

#include "platform/runtime/GameObject.hpp"

template <typename T>
T* Component::GetComponent() const {
  return gameObject_->GetComponent<T>();
}
