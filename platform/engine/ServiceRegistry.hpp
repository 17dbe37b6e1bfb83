#pragma once
// The services of one engine, keyed by type: registered once where the game is put together and
// looked up after. Nothing is made by a lookup; a missing service is a fault of the start-up,
// reported with the service's name. Services go newest first, so a service may use the ones
// registered before it until its end.

#include <map>
#include <memory>
#include <stdexcept>
#include <string>
#include <typeindex>
#include <utility>
#include <vector>

#include "platform/runtime/TypeName.hpp"

// A lookup of a service nobody registered, or a second registration of one.
class ServiceError : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Objects keyed by type, destroyed newest first.
class TypeMap {
 public:
  TypeMap() = default;
  ~TypeMap() { Clear(); }
  TypeMap(const TypeMap&) = delete;
  TypeMap& operator=(const TypeMap&) = delete;

  template <typename T>
  T* Find() const {
    auto it = objects_.find(typeid(T));
    return it == objects_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  void Clear() {
    while (!order_.empty()) {
      objects_.erase(order_.back());
      order_.pop_back();
    }
  }

 protected:
  template <typename T>
  T& Add(std::shared_ptr<T> made) {
    T& object = *made;
    objects_.emplace(typeid(T), std::move(made));
    order_.push_back(typeid(T));
    return object;
  }

 private:
  std::map<std::type_index, std::shared_ptr<void>> objects_;
  std::vector<std::type_index> order_;
};

class ServiceRegistry : public TypeMap {
 public:
  template <typename T, typename... Args>
  T& Emplace(Args&&... args) {
    if (Contains<T>())
      throw ServiceError("the service " + TypeNameOf<T>() + " is registered twice");
    return Add(std::make_shared<T>(std::forward<Args>(args)...));
  }

  template <typename T>
  T& Get() const {
    if (T* service = Find<T>()) return *service;
    throw ServiceError("no service " + TypeNameOf<T>() + " is registered with this engine");
  }

  template <typename T>
  bool Contains() const {
    return Find<T>() != nullptr;
  }
};

// State one module keeps per engine for itself, in a type private to that module (no other
// module can name it, so none looks it up): made on the module's first use, it lives and ends with
// its engine instead of in statics. Apart from the services, so a lookup of a service still never
// makes one.
class ModuleStates : public TypeMap {
 public:
  template <typename T>
  T& Of() {
    if (T* state = Find<T>()) return *state;
    return Add(std::make_shared<T>());
  }
};
