/*
 * Keeps one process-wide table of component types, owned by name and borrowed by C++ type, which
 * Add fills and both Find overloads read. Entries are not removed, so a pointer handed out lasts
 * as long as the registry. The first registration of a type or method wins.
 */
#include "platform/content/ComponentType.hpp"

#include <map>
#include <unordered_map>

#include "platform/log/Log.hpp"

namespace {

struct Registry {
  std::map<std::string, std::unique_ptr<ComponentType>, std::less<>> byName;
  std::unordered_map<std::type_index, const ComponentType*> byType;
};

Registry& Types() {
  static Registry registry;
  return registry;
}

}  // namespace

std::string_view DescribeArgument(ArgumentKind kind) {
  switch (kind) {
    case ArgumentKind::None:
      return "no argument";
    case ArgumentKind::Bool:
      return "a boolean";
    case ArgumentKind::Int:
      return "an integer";
    case ArgumentKind::Float:
      return "a number";
    case ArgumentKind::String:
      return "a string";
  }
  return "";
}

void ComponentType::AddMethod(MethodInfo method) {
  // Runs Reflected() again in the middle of reflection, which returns at once because reflect_ was
  // cleared before the reflector was called.
  if (FindMethod(method.name)) {
    Log::Error("Method '" + method.name + "' of " + name_ +
               " is registered twice; the first one is kept");
    return;
  }
  methods_.push_back(std::move(method));
}

const MethodInfo* ComponentType::FindMethod(std::string_view name) const {
  for (auto& m : methods())
    if (m.name == name) return &m;
  return nullptr;
}

bool ComponentRegistry::Add(std::unique_ptr<ComponentType> type) {
  auto& r = Types();
  // One class under two names is refused too.
  if (r.byName.count(type->name()) || r.byType.count(type->type())) {
    Log::Error("Component type '" + type->name() + "' is registered twice; the first one is kept");
    return false;
  }
  // Taken before the move into byName leaves `type` null.
  r.byType.emplace(type->type(), type.get());
  std::string name = type->name();
  r.byName.emplace(std::move(name), std::move(type));
  return true;
}

const ComponentType* ComponentRegistry::Find(std::string_view name) {
  auto& r = Types();
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second.get();
}

const ComponentType* ComponentRegistry::Find(std::type_index type) {
  auto& r = Types();
  // Matches the exact class: a registered derived type is not found through its base.
  auto it = r.byType.find(type);
  return it == r.byType.end() ? nullptr : it->second;
}
