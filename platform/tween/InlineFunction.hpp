#pragma once
// A callable kept inside the object when it fits, so setting a tween's setter or callback does not
// allocate (a std::function would for most captures). Larger callables go to the heap. It is set in
// place and never copied or moved, which is all a pooled record needs. It is one pointer (to the
// operations of the callable's type) and the storage, so a small one packs tightly into a record.

#include <cstddef>
#include <new>
#include <type_traits>
#include <utility>

template <typename Signature, size_t Capacity = 32>
class InlineFunction;

template <typename R, typename... Args, size_t Capacity>
class InlineFunction<R(Args...), Capacity> {
 public:
  InlineFunction() = default;
  ~InlineFunction() { Reset(); }
  InlineFunction(const InlineFunction&) = delete;
  InlineFunction& operator=(const InlineFunction&) = delete;

  template <typename F>
  void Set(F&& f) {
    using Fn = std::decay_t<F>;
    Reset();
    if constexpr (sizeof(Fn) <= Capacity && alignof(Fn) <= alignof(void*)) {
      ::new (static_cast<void*>(storage_)) Fn(std::forward<F>(f));
      ops_ = &kInline<Fn>;
    } else {
      ::new (static_cast<void*>(storage_)) Fn*(new Fn(std::forward<F>(f)));
      ops_ = &kBoxed<Fn>;
    }
  }

  void Reset() {
    if (ops_) ops_->destroy(storage_);
    ops_ = nullptr;
  }

  explicit operator bool() const { return ops_ != nullptr; }
  R operator()(Args... args) { return ops_->call(storage_, std::forward<Args>(args)...); }

 private:
  struct Ops {
    R (*call)(void*, Args...);
    void (*destroy)(void*);
  };

  template <typename Fn>
  static R Call(Fn& fn, Args&&... args) {
    if constexpr (std::is_void_v<R>)
      fn(std::forward<Args>(args)...);
    else
      return fn(std::forward<Args>(args)...);
  }

  // The callable sits in the storage, or a pointer to it on the heap does.
  template <typename Fn>
  static Fn& Inline(void* s) {
    return *static_cast<Fn*>(s);
  }
  template <typename Fn>
  static Fn& Boxed(void* s) {
    return **static_cast<Fn**>(s);
  }
  template <typename Fn, Fn& (*At)(void*)>
  static R Invoke(void* s, Args... args) {
    return Call(At(s), std::forward<Args>(args)...);
  }
  template <typename Fn>
  static void DestroyInline(void* s) {
    Inline<Fn>(s).~Fn();
  }
  template <typename Fn>
  static void DestroyBoxed(void* s) {
    delete &Boxed<Fn>(s);
  }
  template <typename Fn>
  static constexpr Ops kInline = {&Invoke<Fn, &Inline<Fn>>, &DestroyInline<Fn>};
  template <typename Fn>
  static constexpr Ops kBoxed = {&Invoke<Fn, &Boxed<Fn>>, &DestroyBoxed<Fn>};

  const Ops* ops_ = nullptr;
  alignas(void*) unsigned char storage_[Capacity];
};
