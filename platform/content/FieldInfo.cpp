/*
 * Keeps the registered fields of one type and runs them in registration order. Prepare walks the
 * members of an authored object and finds the field for each, Apply writes the resulting values
 * into an instance, and Copy goes from one live instance to another without prepared values.
 */
#include "platform/content/FieldInfo.hpp"

#include <algorithm>

#include "platform/content/AuthoredValue.hpp"
#include "platform/log/Log.hpp"

void FieldList::Add(std::unique_ptr<FieldInfo> field, std::string_view owner) {
  if (Find(field->name())) {
    Log::Error("Field '" + field->name() + "' of " + std::string(owner) +
               " is registered twice; the first one is kept");
    return;
  }
  fields_.push_back(std::move(field));
}

const FieldInfo* FieldList::Find(std::string_view name) const {
  for (auto& f : fields_)
    if (f->name() == name) return f.get();
  return nullptr;
}

PreparedFields FieldList::Prepare(const AuthoredValue& object, std::string_view owner,
                                  std::initializer_list<std::string_view> reserved) const {
  PreparedFields out;
  object.ForEachMember([&](const std::string& key, const AuthoredValue& value) {
    if (std::find(reserved.begin(), reserved.end(), key) != reserved.end()) return;
    const FieldInfo* field = Find(key);
    if (!field) {
      std::string known;
      for (auto& f : fields_) known += (known.empty() ? "" : ", ") + f->name();
      value.Error("expected a field of " + std::string(owner) +
                  (known.empty() ? " (it has none)" : " (" + known + ")") + ", got '" + key + "'");
      return;
    }
    // Tested after the lookup, so a null under an unknown name is still reported.
    if (value.IsNull()) return;
    if (auto prepared = field->Prepare(value)) out.push_back(std::move(prepared));
  });
  return out;
}

void FieldList::Copy(const void* source, void* target, const CloneMap& map) const {
  for (auto& f : fields_) f->Copy(source, target, map);
}

// Needs no list, since each prepared value carries its own member pointer; `holder` must point to
// the type the fields were registered for.
void FieldList::Apply(const PreparedFields& prepared, void* holder,
                      const InstanceBinding& binding) {
  for (auto& value : prepared) value->ApplyTo(holder, binding);
}
