#pragma once
// A template's component as authored: its fields written into a bare instance that belongs to no
// object, so no hook runs and nothing else sees it. For looking at what a loaded template will
// show before it is made.

#include <memory>

#include "platform/content/Binding.hpp"
#include "platform/content/ComponentType.hpp"
#include "platform/content/PreparedTree.hpp"

// Null when the component is another kind. `none` binds every reference to nothing.
template <typename Kind>
std::unique_ptr<Kind> Authored(const PreparedComponent& component, const InstanceBinding& none) {
  if (!component.type->Is<Kind>()) return nullptr;
  std::unique_ptr<Component> bare = component.type->Create();
  FieldList::Apply(component.fields, bare.get(), none);
  if (!dynamic_cast<Kind*>(bare.get())) return nullptr;
  return std::unique_ptr<Kind>(static_cast<Kind*>(bare.release()));
}
