/*
 * Answers a component's questions through its GameObject, which must be set first, and tells the
 * World when a Behaviour's enabled flag really changes.
 */
#include "platform/runtime/Component.hpp"

#include "platform/runtime/TypeName.hpp"
#include "platform/runtime/World.hpp"

Transform& Component::transform() const { return gameObject_->transform(); }

const std::string& Component::name() const { return gameObject_->name(); }

// Component is polymorphic, so typeid(*this) names the most derived class.
std::string Component::TypeName() const { return DemangledName(typeid(*this)); }

bool Component::isActiveAndEnabled() const {
  return !IsDestroyed() && gameObject_->activeInHierarchy() && enabled();
}

void Behaviour::SetEnabled(bool value) {
  if (enabled_ == value) return;
  enabled_ = value;
  gameObject().world().SyncEnabled(*this);
}
