#pragma once
// Base of everything that can be destroyed, and the weak handle that notices it.

#include <memory>
#include <stdexcept>
#include <string>

// Shared between an object and every handle to it; outlives the object.
struct ObjectLife {
  bool alive = true;
};

class Object {
 public:
  Object() : life_(std::make_shared<ObjectLife>()) {}
  virtual ~Object() = default;
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;

  bool IsDestroyed() const { return !life_->alive; }
  const std::shared_ptr<ObjectLife>& life() const { return life_; }

 private:
  friend class World;
  void MarkDestroyed() { life_->alive = false; }
  std::shared_ptr<ObjectLife> life_;
};

// Thrown when a handle to a destroyed object is used; the runtime logs it at the component boundary.
class MissingReference : public std::logic_error {
 public:
  using std::logic_error::logic_error;
};

// Weak handle: answers false once its object is destroyed, even before the memory is released,
// so `if (ref)` is the check against destroyed objects. Never store a raw component pointer across
// frames; store a Ref.
template <typename T>
class Ref {
 public:
  Ref() = default;
  Ref(std::nullptr_t) {}  // NOLINT: reads like the null it stands for
  Ref(T* object) : object_(object), life_(object ? object->life() : nullptr) {}  // NOLINT
  template <typename U, typename = std::enable_if_t<std::is_convertible_v<U*, T*>>>
  Ref(const Ref<U>& other) : object_(other.get()), life_(other.get() ? other.life() : nullptr) {}  // NOLINT

  explicit operator bool() const { return life_ && life_->alive; }
  T* get() const { return *this ? object_ : nullptr; }
  T* operator->() const { return Checked(); }
  T& operator*() const { return *Checked(); }

  // Same target, whether alive or not.
  bool operator==(const Ref& o) const { return object_ == o.object_; }
  bool operator==(const T* o) const { return object_ == o; }
  // The raw address, for identity only (never dereference).
  const T* address() const { return object_; }
  const std::shared_ptr<ObjectLife>& life() const { return life_; }
  void Reset() { *this = Ref(); }

 private:
  T* Checked() const {
    if (!*this)
      throw MissingReference(object_ ? "the object has been destroyed" : "the reference is not set");
    return object_;
  }
  T* object_ = nullptr;
  std::shared_ptr<ObjectLife> life_;
};
