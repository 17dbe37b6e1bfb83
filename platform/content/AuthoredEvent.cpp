/*
 * Turns the authored JSON list of an event into calls and runs them. EventCodec::Parse checks each
 * entry against the component registry while the file loads and keeps the target as a node index.
 * Apply swaps that index for the live objects of one instance, and Copy redirects them for a
 * clone. AuthoredCallList::Run then makes the calls in order. The type and method pointers found
 * while parsing are carried through all these steps, so the registry entries must stay in place.
 */
#include "platform/content/AuthoredEvent.hpp"

#include <climits>
#include <exception>

#include "platform/log/Log.hpp"

namespace {

// Stores the variant alternative that `kind` names; Run and the registered methods depend on that
// match when they take the value out again.
bool ReadArgument(const AuthoredValue& v, ArgumentKind kind, CallArgument& out) {
  switch (kind) {
    case ArgumentKind::Bool: {
      bool value = false;
      if (!v.ReadBool(value)) return false;
      out = value;
      return true;
    }
    case ArgumentKind::Int: {
      long long value = 0;
      // The int limits make the narrowing cast below lossless.
      if (!v.ReadInteger(value, INT_MIN, INT_MAX)) return false;
      out = static_cast<int>(value);
      return true;
    }
    case ArgumentKind::Float: {
      float value = 0;
      if (!v.ReadFloat(value)) return false;
      out = value;
      return true;
    }
    case ArgumentKind::String: {
      std::string value;
      if (!v.ReadString(value)) return false;
      out = std::move(value);
      return true;
    }
    case ArgumentKind::None:
      break;
  }
  return false;
}

// Fills call.type and call.method from "Type.Method"; "SetActive" leaves both null.
bool ReadCallName(const AuthoredValue& v, PreparedCall& call, std::string& name) {
  if (!v.ReadString(name)) return false;
  if (name == "SetActive") return true;
  // The last dot splits the name, so "A.B.C" gives type "A.B" and method "C". A dot at either end
  // would leave one part empty and is refused.
  auto dot = name.rfind('.');
  if (dot == std::string::npos || dot == 0 || dot + 1 == name.size()) {
    v.Error("expected 'SetActive' or 'Type.Method', got '" + name + "'");
    return false;
  }
  std::string typeName = name.substr(0, dot), methodName = name.substr(dot + 1);
  call.type = ComponentRegistry::Find(typeName);
  if (!call.type) {
    v.Error("expected a registered component type before the '.', got '" + typeName + "'");
    return false;
  }
  call.method = call.type->FindMethod(methodName);
  if (!call.method) {
    std::string known;
    for (auto& m : call.type->methods()) known += (known.empty() ? "" : ", ") + m.name;
    v.Error("expected a method registered on " + typeName +
            (known.empty() ? " (it has none)" : " (" + known + ")") + ", got '" + methodName + "'");
    return false;
  }
  return true;
}

bool ParseCall(const AuthoredValue& v, PreparedCall& call, ArgumentKind eventValue) {
  if (!v.ExpectObject()) return false;
  v.ReportUnknownMembers({"target", "call", "args"}, "an event call");
  auto target = v.Member("target");
  auto callName = v.Member("call");
  if (!target || !callName) {
    v.Error(std::string("expected a member '") + (target ? "call" : "target") +
            "' in the event call");
    return false;
  }
  // ReadReference accepts null as node -1, but a call needs an object, so null is refused first.
  if (target->IsNull()) return target->Mismatch("a path to an object");
  std::string name;
  if (!target->ReadReference(call.node) || !ReadCallName(*callName, call, name)) return false;
  // This has to wait for the call name, which supplies the type. Without the check Apply could
  // find no component, and Run would skip the call silently.
  if (call.type && !target->scope().ObjectHas(
                       call.node, [&](const ComponentType& t) { return t.Is(*call.type); })) {
    std::string path;
    target->ReadString(path);
    target->Error("expected a path to an object with " + call.type->name() + ", got \"" + path +
                  "\": it has no " + call.type->name());
    return false;
  }

  ArgumentKind kind = call.method ? call.method->argument : ArgumentKind::Bool;
  std::string expected = std::string(DescribeArgument(kind)) + " for " + name;
  auto args = v.Member("args");
  // Missing, null and [] all count as no argument. SetActive without args therefore passes in a
  // SelectEvent, where eventValue is Bool, but is an error in a FloatEvent.
  if (!args || args->IsNull() || (args->IsArray() && args->size() == 0)) {
    if (kind == ArgumentKind::None) return true;
    if (kind == eventValue) {
      call.takesEventValue = true;
      return true;
    }
    (args ? *args : v).Error("expected args holding " + expected);
    return false;
  }
  if (!args->ExpectArray()) return false;
  if (kind == ArgumentKind::None || args->size() != 1) {
    args->Error("expected " +
                (kind == ArgumentKind::None ? "no args" : "one argument: " + expected) + ", got " +
                std::to_string(args->size()) + " arguments");
    return false;
  }
  return ReadArgument(args->Element(0), kind, call.argument);
}

void ReportFailure(const AuthoredCall& call, std::string_view what) {
  std::string label = call.method ? call.type->name() + "." + call.method->name : "SetActive";
  // The call may have destroyed its own target.
  std::string target = call.target ? call.target->name() : "a destroyed object";
  Log::Error("Exception in event call " + label + " on '" + target + "': " + std::string(what));
}

}  // namespace

// Returns false only when the list itself is refused; an empty list, or one whose calls are all
// wrong, still gives true.
bool EventCodec::Parse(const AuthoredValue& v, Prepared& out, ArgumentKind eventValue) {
  if (!v.ExpectArray()) return false;
  for (size_t i = 0; i < v.size(); ++i) {
    PreparedCall call;
    if (ParseCall(v.Element(i), call, eventValue)) out.push_back(std::move(call));
  }
  return true;
}

void EventCodec::Apply(const Prepared& prepared, AuthoredCallList& out, const InstanceBinding& b) {
  out.calls_.clear();
  out.calls_.reserve(prepared.size());
  for (const PreparedCall& p : prepared) {
    GameObject* target = b.ObjectAt(p.node);
    // The component is looked up once here, so Run does not search the target again at each
    // invocation.
    Component* component = p.type && target ? p.type->FindOn(*target) : nullptr;
    out.calls_.push_back({target, p.type, p.method, component, p.argument, p.takesEventValue});
  }
}

void EventCodec::Copy(const AuthoredCallList& from, AuthoredCallList& to, const CloneMap& map) {
  to.calls_ = from.calls_;
  // Targets inside the cloned tree move to their copies, while those outside it stay shared with
  // the original.
  for (AuthoredCall& call : to.calls_) {
    call.target = map.Remap(call.target);
    call.component = map.Remap(call.component);
  }
}

void AuthoredCallList::Run(const CallArgument& eventValue) const {
  // A call may change the list it belongs to (a clone, a destroyed owner): run a snapshot.
  const std::vector<AuthoredCall> calls = calls_;
  for (const AuthoredCall& call : calls) {
    // SetActive needs only the target; a method call also needs its component, which can be gone
    // while the target remains.
    if (!call.target || (call.method && !call.component)) continue;
    try {
      // ParseCall sets takesEventValue only when the parameter kind equals the event's own, so
      // std::get<bool> finds a bool in either source.
      if (!call.method)
        call.target->SetActive(std::get<bool>(call.takesEventValue ? eventValue : call.argument));
      else
        call.method->call(*call.component, call.takesEventValue ? eventValue : call.argument);
    } catch (const std::exception& e) {
      ReportFailure(call, e.what());
    } catch (...) {
      ReportFailure(call, "unknown exception");
    }
  }
}
