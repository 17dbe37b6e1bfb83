#pragma once
// Readable C++ class names ("Zevra::Common::TimerComponent"), for logs and object names.

#include <string>
#include <typeinfo>

std::string DemangledName(const std::type_info& type);

template <typename T>
const std::string& TypeNameOf() {
  static const std::string name = DemangledName(typeid(T));
  return name;
}
