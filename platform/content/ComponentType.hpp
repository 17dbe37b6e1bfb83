#pragma once
// The registry of authored component types: each has a name (the "type" of a template's component),
// a factory, its fields and the methods authored events may call.

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <typeindex>
#include <utility>
#include <variant>
#include <vector>

#include "platform/content/FieldInfo.hpp"
#include "platform/runtime/Component.hpp"
#include "platform/runtime/TypeName.hpp"

// The one argument an event call may pass.
enum class ArgumentKind { None, Bool, Int, Float, String };
using CallArgument = std::variant<std::monostate, bool, int, float, std::string>;
// "no argument", "a boolean", ... for messages.
std::string_view DescribeArgument(ArgumentKind kind);

struct MethodInfo {
  std::string name;
  ArgumentKind argument;
  std::function<void(Component&, const CallArgument&)> call;
};

class ComponentType {
 public:
  // Fills the type's fields and methods (T::Reflect through a TypeBuilder).
  using Reflector = void (*)(ComponentType&);

  template <typename T>
  static std::unique_ptr<ComponentType> For(std::string name, Reflector reflect) {
    return std::unique_ptr<ComponentType>(new ComponentType(
        std::move(name), typeid(T), [] { return std::unique_ptr<Component>(new T()); },
        [] { throw static_cast<T*>(nullptr); }, &Catches<T>,
        [](const GameObject& o) -> Component* { return o.GetComponent<T>(); }, reflect));
  }

  const std::string& name() const { return name_; }
  std::type_index type() const { return type_; }
  std::unique_ptr<Component> Create() const { return create_(); }
  // The object's first component of this type (or of a type derived from it).
  Component* FindOn(const GameObject& object) const { return find_(object); }

  // Whether this type is U or derives from it. Decided without making an instance: the type's
  // pointer is thrown and caught as U*, the one test of derivation C++ offers on bare types.
  template <typename U>
  bool Is() const {
    return type_ == typeid(U) || Catches<U>(throwSelf_);
  }
  bool Is(const ComponentType& base) const {
    return type_ == base.type_ || base.catches_(throwSelf_);
  }

  // The fields and methods are listed when first asked for, not at registration: the program's
  // start registers every type, and a run reads only a few of them.
  const FieldList& fields() const {
    Reflected();
    return fields_;
  }
  const MethodInfo* FindMethod(std::string_view name) const;
  const std::vector<MethodInfo>& methods() const {
    Reflected();
    return methods_;
  }

 private:
  template <typename T>
  friend class TypeBuilder;
  using Thrower = void (*)();
  ComponentType(std::string name, std::type_index type, std::unique_ptr<Component> (*create)(),
                Thrower throwSelf, bool (*catches)(Thrower), Component* (*find)(const GameObject&),
                Reflector reflect)
      : name_(std::move(name)),
        type_(type),
        create_(create),
        throwSelf_(throwSelf),
        catches_(catches),
        find_(find),
        reflect_(reflect) {}

  // Content is read on the game's thread only, so a flag is enough.
  void Reflected() const {
    if (!reflect_) return;
    Reflector reflect = std::exchange(reflect_, nullptr);
    reflect(const_cast<ComponentType&>(*this));
  }
  // A second method of the same name is refused with an error line.
  void AddMethod(MethodInfo method);

  template <typename U>
  static bool Catches(Thrower thrower) {
    try {
      thrower();
    } catch (U*) {
      return true;
    } catch (...) {
    }
    return false;
  }

  std::string name_;
  std::type_index type_;
  std::unique_ptr<Component> (*create_)();
  Thrower throwSelf_;
  bool (*catches_)(Thrower);
  Component* (*find_)(const GameObject&);
  mutable Reflector reflect_;
  FieldList fields_;
  std::vector<MethodInfo> methods_;
};

class ComponentRegistry {
 public:
  // Registers T under `name`; its Reflect (defined in Reflect.hpp) runs when its fields or
  // methods are first asked for. A second type of the same name is refused with an error line.
  template <typename T>
  static bool Register(std::string name);

  static const ComponentType* Find(std::string_view name);
  static const ComponentType* Find(std::type_index type);
  // The registered name of T, or its C++ name when it is not registered (Component, Behaviour).
  template <typename T>
  static std::string NameOf() {
    const ComponentType* type = Find(typeid(T));
    return type ? type->name() : TypeNameOf<T>();
  }

 private:
  static bool Add(std::unique_ptr<ComponentType> type);
};
