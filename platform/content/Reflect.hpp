#pragma once
// Registering a component type for templates. In the component's .cpp:
//
//   void LevelSelection::Reflect(TypeBuilder<LevelSelection>& t) {
//     t.Field("title", &LevelSelection::title).Field("tick", &LevelSelection::tick);
//     t.Method("SetDelayChoose", &LevelSelection::SetDelayChoose);
//   }
//   REGISTER_COMPONENT(LevelSelection)
//
// Reflect is a static member; a type without one has no fields. A type derived from a registered
// one declares its own Reflect and starts it with `t.Base<Parent>()`. The authored "type" is the
// name as written in REGISTER_COMPONENT. Plain structs used as fields have
// `static void Reflect(StructBuilder<S>&)` with the same Field calls.

#include <string>
#include <type_traits>
#include <utility>

#include "platform/content/AuthoredEvent.hpp"
#include "platform/content/ComponentType.hpp"
#include "platform/content/FieldCodec.hpp"

template <typename T>
class TypeBuilder : public FieldBuilder<T, Component, TypeBuilder<T>> {
 public:
  explicit TypeBuilder(ComponentType& type)
      : FieldBuilder<T, Component, TypeBuilder<T>>(type.fields_, type.name()), type_(type) {}

  // The fields and methods of a base class, as its own Reflect declares them.
  template <typename B>
  TypeBuilder& Base() {
    static_assert(std::is_base_of_v<B, T> && std::is_base_of_v<Component, B>);
    TypeBuilder<B> base(type_);
    B::Reflect(base);
    return *this;
  }

  // A method authored events may call: void(), void(bool), void(int), void(float), void(string).
  template <typename C, typename R, typename... A>
  TypeBuilder& Method(std::string name, R (C::*method)(A...)) {
    return AddMethod<C, A...>(std::move(name), method);
  }
  template <typename C, typename R, typename... A>
  TypeBuilder& Method(std::string name, R (C::*method)(A...) const) {
    return AddMethod<C, A...>(std::move(name), method);
  }

 private:
  template <typename A>
  static constexpr ArgumentKind KindOf() {
    using D = std::remove_cvref_t<A>;
    if constexpr (std::is_same_v<D, bool>)
      return ArgumentKind::Bool;
    else if constexpr (std::is_same_v<D, int>)
      return ArgumentKind::Int;
    else if constexpr (std::is_same_v<D, float>)
      return ArgumentKind::Float;
    else if constexpr (std::is_same_v<D, std::string>)
      return ArgumentKind::String;
    else
      static_assert(kNoAuthoredKind<A>,
                    "event methods take no argument or a bool, int, float or string");
  }

  template <typename C, typename... A, typename F>
  TypeBuilder& AddMethod(std::string name, F method) {
    static_assert(std::is_base_of_v<C, T>, "the method belongs to another class");
    static_assert(sizeof...(A) <= 1, "event methods take at most one argument");
    ArgumentKind kind = ArgumentKind::None;
    if constexpr (sizeof...(A) == 1) kind = (KindOf<A>(), ...);
    type_.AddMethod({std::move(name), kind, [method](Component& c, const CallArgument& argument) {
                       C& self = static_cast<T&>(c);
                       if constexpr (sizeof...(A) == 0)
                         (self.*method)();
                       else
                         (self.*method)(std::get<std::remove_cvref_t<A>>(argument)...);
                     }});
    return *this;
  }

  ComponentType& type_;
};

template <typename T>
bool ComponentRegistry::Register(std::string name) {
  static_assert(std::is_base_of_v<Component, T>, "only components are registered");
  ComponentType::Reflector reflect = nullptr;
  if constexpr (requires(TypeBuilder<T>& b) { T::Reflect(b); }) {
    reflect = [](ComponentType& type) {
      TypeBuilder<T> builder(type);
      T::Reflect(builder);
    };
  } else {
    static_assert(!requires { &T::Reflect; },
                  "T only inherits Reflect: declare its own and begin it with t.Base<Parent>()");
  }
  return Add(ComponentType::For<T>(std::move(name), reflect));
}

template <typename T>
struct ComponentRegistration {
  static const bool registered;
};

// Registers a component type under its name as written; in one .cpp, at global scope.
#define REGISTER_COMPONENT(T) \
  template <>                 \
  const bool ComponentRegistration<T>::registered = ComponentRegistry::Register<T>(#T);
