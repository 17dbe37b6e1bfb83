#pragma once
// A message callback that can be compared: two delegates are equal when they call the same method
// on the same target (or the same free function). The message type is the method's parameter.
//
//   GameUtils::AddHandler({this, &NoInternet::OnInternet});

#include <any>
#include <functional>
#include <memory>
#include <type_traits>
#include <typeinfo>

#include "platform/runtime/Component.hpp"

namespace Korvan {

class MessageDelegate {
 public:
  // `method` may belong to a base class of the target's.
  template <typename C, typename M, typename T>
  MessageDelegate(C* target, void (M::*method)(const T&))  // NOLINT: made from braces
      : messageType_(&typeid(T)),
        target_(static_cast<M*>(target)),
        method_(std::make_shared<Method<decltype(method)>>(method)),
        call_([self = static_cast<M*>(target), method](const std::any& msg) {
          (self->*method)(*std::any_cast<T>(&msg));
        }) {
    static_assert(std::is_base_of_v<M, C>, "the method belongs to another class");
    if constexpr (std::is_base_of_v<Component, C>) component_ = target;
  }
  // The delegate keeps its target alive, as a closure would.
  template <typename C, typename M, typename T>
  MessageDelegate(std::shared_ptr<C> target, void (M::*method)(const T&))
      : MessageDelegate(target.get(), method) {
    keepAlive_ = std::move(target);
  }
  template <typename T>
  MessageDelegate(void (*function)(const T&))  // NOLINT: made from a function
      : messageType_(&typeid(T)),
        method_(std::make_shared<Method<decltype(function)>>(function)),
        call_([function](const std::any& msg) { function(*std::any_cast<T>(&msg)); }) {}

  const std::type_info& messageType() const { return *messageType_; }
  // The object whose method is called; null for a free function.
  const void* Target() const { return target_; }
  // A component target that has been destroyed is not called any more.
  bool TargetGone() const { return component_.address() && !component_; }
  // `msg` holds a message of messageType().
  void Invoke(const std::any& msg) const { call_(msg); }

  bool operator==(const MessageDelegate& other) const {
    return target_ == other.target_ && method_->Equals(*other.method_);
  }

 private:
  struct MethodKey {
    virtual ~MethodKey() = default;
    virtual bool Equals(const MethodKey& other) const = 0;
  };
  template <typename M>
  struct Method final : MethodKey {
    explicit Method(M m) : pointer(m) {}
    bool Equals(const MethodKey& other) const override {
      auto* same = dynamic_cast<const Method*>(&other);
      return same && same->pointer == pointer;
    }
    M pointer;
  };

  const std::type_info* messageType_;
  const void* target_ = nullptr;
  std::shared_ptr<const MethodKey> method_;
  std::function<void(const std::any&)> call_;
  Ref<Component> component_;
  std::shared_ptr<void> keepAlive_;
};

}  // namespace Korvan
