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

class ServiceRegistry {
 public:
  ServiceRegistry() = default;
  ~ServiceRegistry() { Clear(); }
  ServiceRegistry(const ServiceRegistry&) = delete;
  ServiceRegistry& operator=(const ServiceRegistry&) = delete;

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
  T* Find() const {
    auto it = services_.find(typeid(T));
    return it == services_.end() ? nullptr : static_cast<T*>(it->second.get());
  }

  template <typename T>
  bool Contains() const {
    return services_.count(typeid(T)) != 0;
  }

  // State one module keeps per engine for itself (no other module looks it up), made on the
  // module's first use: the game's state lives and ends with its engine instead of in statics.
  template <typename T>
  T& Own() {
    if (T* state = Find<T>()) return *state;
    return Add(std::make_shared<T>());
  }

  // Newest first.
  void Clear() {
    while (!order_.empty()) {
      services_.erase(order_.back());
      order_.pop_back();
    }
  }

 private:
  template <typename T>
  T& Add(std::shared_ptr<T> made) {
    T& service = *made;
    services_.emplace(typeid(T), std::move(made));
    order_.push_back(typeid(T));
    return service;
  }

  std::map<std::type_index, std::shared_ptr<void>> services_;
  std::vector<std::type_index> order_;
};
