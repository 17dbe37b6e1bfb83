#pragma once
// Routines that wait across frames, as C++20 coroutines owned by a component:
//
//   Routine Loading::ServiceRoutine() {
//     co_await WaitForSeconds(0.25f);
//     co_await WaitUntil([] { return GameManager::fetchedValue(); });
//   }
//   StartRoutine(ServiceRoutine());
//
// A routine runs up to its first wait inside StartRoutine, then is resumed by the frame loop when
// its wait is over. It stops when its owner is destroyed or deactivated. An exception that leaves a
// routine is logged with the owner's name and ends that routine only.

#include <coroutine>
#include <exception>
#include <functional>
#include <memory>
#include <utility>
#include <variant>

struct RoutineState {
  bool done = false;
};

// Identifies a started routine; stays safe to hold after it ended.
struct RoutineHandle {
  std::shared_ptr<RoutineState> state;
  bool Running() const { return state && !state->done; }
};

struct NextFrame {};
struct WaitForSeconds {  // game time
  float seconds;
  explicit WaitForSeconds(float s) : seconds(s) {}
};
struct WaitForSecondsRealtime {
  float seconds;
  explicit WaitForSecondsRealtime(float s) : seconds(s) {}
};
struct WaitUntil {  // tested once per frame
  std::function<bool()> predicate;
  explicit WaitUntil(std::function<bool()> p) : predicate(std::move(p)) {}
};
struct WaitWhile {
  std::function<bool()> predicate;
  explicit WaitWhile(std::function<bool()> p) : predicate(std::move(p)) {}
};

// Waits until a request (anything with Done()) has delivered its result on the main thread.
template <typename Request>
WaitUntil WaitRequest(std::shared_ptr<Request> request) {
  return WaitUntil([request] { return !request || request->Done(); });
}

class Routine {
 public:
  struct Wait {
    struct Frame {
      long issuedFrame;
    };
    struct GameTime {
      long issuedFrame;
      double until;
    };
    struct RealTime {
      long issuedFrame;
      double until;
    };
    struct Until {
      std::function<bool()> predicate;
    };
    std::variant<std::monostate, Frame, GameTime, RealTime, Until> what;
  };

  struct promise_type {
    Wait wait;
    std::exception_ptr error;
    std::shared_ptr<RoutineState> state = std::make_shared<RoutineState>();

    Routine get_return_object() {
      return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
    }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception() { error = std::current_exception(); }

    struct Suspend {
      bool await_ready() const noexcept { return false; }
      void await_suspend(std::coroutine_handle<>) const noexcept {}
      void await_resume() const noexcept {}
    };
    Suspend await_transform(NextFrame);
    Suspend await_transform(WaitForSeconds w);
    Suspend await_transform(WaitForSecondsRealtime w);
    Suspend await_transform(WaitUntil w);
    Suspend await_transform(WaitWhile w);
    // Starts the inner routine on the same owner and waits until it has finished.
    Suspend await_transform(Routine inner);
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
  Routine& operator=(Routine&& o) noexcept {
    if (this != &o) {
      Reset();
      handle_ = std::exchange(o.handle_, {});
    }
    return *this;
  }
  ~Routine() { Reset(); }

  Handle Release() { return std::exchange(handle_, {}); }
  bool Valid() const { return static_cast<bool>(handle_); }

 private:
  explicit Routine(Handle h) : handle_(h) {}
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};
