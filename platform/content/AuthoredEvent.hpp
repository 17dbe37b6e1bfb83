#pragma once
// Events authored in templates: an ordered list of calls on objects of the same template,
//
//   [ { "target": "door", "call": "SetActive", "args": [false] },
//     { "target": "items/a", "call": "ScaleFunction.Scale", "args": [1.5] } ]
//
// "SetActive" takes a boolean; "Type.Method" calls a method registered with `t.Method(...)` in the
// type's Reflect, on the target's first component of that type. Arguments are checked when the
// template loads: the method's parameter (none, bool, int, float or string) fixes what "args" must
// hold — [] or no "args" for none, [x] of that kind otherwise; an integer is also a valid float.
// In a SelectEvent a call that takes a bool may leave out "args": it then gets the value the event
// is invoked with; in a FloatEvent the same holds for a call that takes a float.

#include <functional>
#include <string>
#include <vector>

#include "platform/content/ComponentType.hpp"
#include "platform/content/FieldCodec.hpp"
#include "platform/runtime/Event.hpp"

struct AuthoredCall {
  Ref<GameObject> target;
  const ComponentType* type = nullptr;  // null for SetActive
  const MethodInfo* method = nullptr;   // null for SetActive
  Ref<Component> component;             // the target's component that the method is called on
  CallArgument argument;
  bool takesEventValue = false;  // a SelectEvent call authored without args
};

class AuthoredCallList {
 public:
  const std::vector<AuthoredCall>& calls() const { return calls_; }
  bool empty() const { return calls_.empty(); }

 protected:
  // Runs every call in order. A call whose target is gone is skipped; an exception is logged with
  // the target and method and the next call still runs.
  void Run(const CallArgument& eventValue) const;

 private:
  friend struct EventCodec;
  std::vector<AuthoredCall> calls_;
};

class AuthoredEvent : public AuthoredCallList {
 public:
  void Invoke() const { Run({}); }
};

// The bool-argument event: its value goes to the calls that take a bool and have no authored args.
class SelectEvent : public AuthoredCallList {
 public:
  void Invoke(bool value) const { Run(value); }
};

// Code listeners kept next to an authored event's calls, called in the order they were added.
// Listeners are not copied with a clone.
template <typename... Args>
class EventListeners {
 public:
  EventToken AddListener(std::function<void(Args...)> listener) {
    return listeners_.Subscribe(std::move(listener));
  }
  void RemoveListener(EventToken token) { listeners_.Unsubscribe(token); }
  void RemoveAllListeners() { listeners_.Clear(); }
  size_t ListenerCount() const { return listeners_.Count(); }

 protected:
  Event<Args...> listeners_;
};

// An authored event that code listens to as well (a button's click): the authored calls run first,
// then the listeners.
class ActionEvent : public AuthoredEvent, public EventListeners<> {
 public:
  void Invoke() const {
    AuthoredEvent::Invoke();
    listeners_.Invoke();
  }
};

// The float-argument event (a progress report): its value goes to the calls that take a float and
// have no authored args, then to the listeners.
class FloatEvent : public AuthoredCallList, public EventListeners<float> {
 public:
  void Invoke(float value) const {
    Run(value);
    listeners_.Invoke(value);
  }
};

// The same with a bool (a toggle's new state): the authored calls take it as a SelectEvent's do,
// then the listeners get it.
class BoolActionEvent : public SelectEvent, public EventListeners<bool> {
 public:
  void Invoke(bool value) const {
    SelectEvent::Invoke(value);
    listeners_.Invoke(value);
  }
};

// A call prepared at load time, its target named by node.
struct PreparedCall {
  int node = -1;
  const ComponentType* type = nullptr;
  const MethodInfo* method = nullptr;
  CallArgument argument;
  bool takesEventValue = false;
};

// The shared reading, filling and cloning of both event kinds.
struct EventCodec {
  using Prepared = std::vector<PreparedCall>;
  // A wrong call is reported and left out; the other calls of the event stay.
  // `eventValue`: the kind of argument that the event passes on (None: it passes nothing).
  static bool Parse(const AuthoredValue& v, Prepared& out, ArgumentKind eventValue);
  static void Apply(const Prepared& prepared, AuthoredCallList& out, const InstanceBinding& b);
  static void Copy(const AuthoredCallList& from, AuthoredCallList& to, const CloneMap& map);
};

template <>
struct FieldCodec<AuthoredEvent> : EventCodec {
  static bool Parse(const AuthoredValue& v, Prepared& out) {
    return EventCodec::Parse(v, out, ArgumentKind::None);
  }
};

template <>
struct FieldCodec<ActionEvent> : FieldCodec<AuthoredEvent> {};

template <>
struct FieldCodec<SelectEvent> : EventCodec {
  static bool Parse(const AuthoredValue& v, Prepared& out) {
    return EventCodec::Parse(v, out, ArgumentKind::Bool);
  }
};

template <>
struct FieldCodec<FloatEvent> : EventCodec {
  static bool Parse(const AuthoredValue& v, Prepared& out) {
    return EventCodec::Parse(v, out, ArgumentKind::Float);
  }
};

template <>
struct FieldCodec<BoolActionEvent> : FieldCodec<SelectEvent> {};
