/*
 * Reads authored JSON with checks, logging each mismatch together with its place in the file. A
 * value points at its JSON node, the load scope and its parent; children come from Element, Member
 * and ForEachMember. The position is not stored as text but rebuilt by walking the parents when an
 * error is logged, so a child must not outlive the value it came from. Readers report through
 * Mismatch or Error and return false, which callers pass on.
 */
#include "platform/content/AuthoredValue.hpp"

#include <nlohmann/json.hpp>

#include <algorithm>
#include <cfloat>
#include <cmath>
#include <vector>

#include "platform/log/Log.hpp"

namespace {

// JSON pointer escaping of one reference token.
void AppendToken(std::string& out, std::string_view token) {
  // '~' has to be escaped as well as '/', or the two could not be told apart: "a/b" becomes
  // "/a~1b" and "a~1b" becomes "/a~01b".
  out += '/';
  for (char c : token) {
    if (c == '~')
      out += "~0";
    else if (c == '/')
      out += "~1";
    else
      out += c;
  }
}

std::string Quoted(std::string_view text) {
  std::string out(1, '"');
  out.append(text).push_back('"');
  return out;
}

}  // namespace

AuthoredValue::AuthoredValue(const nlohmann::json& json, const LoadScope& scope,
                             std::string pointer)
    : json_(&json), scope_(&scope), pointer_(std::move(pointer)) {}

// A child records only its parent and depth; the caller then sets either key_ or index_, which
// Pointer needs to name this step.
AuthoredValue::AuthoredValue(const nlohmann::json& json, const AuthoredValue& parent)
    : json_(&json), scope_(parent.scope_), parent_(&parent), depth_(parent.depth_ + 1) {}

bool AuthoredValue::IsNull() const { return json_->is_null(); }
bool AuthoredValue::IsString() const { return json_->is_string(); }
bool AuthoredValue::IsArray() const { return json_->is_array(); }

// The library reports size 1 for a plain number or string, so anything but an array or object is
// turned into 0 here.
size_t AuthoredValue::size() const { return json_->is_structured() ? json_->size() : 0; }

// Requires an array and an index below size(); neither is checked here.
AuthoredValue AuthoredValue::Element(size_t index) const {
  AuthoredValue child((*json_)[index], *this);
  child.element_ = true;
  child.index_ = index;
  return child;
}

void AuthoredValue::ForEachMember(
    const std::function<void(const std::string&, const AuthoredValue&)>& visit) const {
  if (!json_->is_object()) return;
  for (auto it = json_->begin(); it != json_->end(); ++it) {
    AuthoredValue child(it.value(), *this);
    // key_ is a view of the key stored in the JSON object, so it stays valid as long as the
    // document does.
    child.key_ = it.key();
    visit(it.key(), child);
  }
}

// Gives nothing both for an absent key and for a value that is not an object, so callers use
// ExpectObject first to tell them apart.
std::optional<AuthoredValue> AuthoredValue::Member(std::string_view key) const {
  if (!json_->is_object()) return std::nullopt;
  auto it = json_->find(key);
  if (it == json_->end()) return std::nullopt;
  AuthoredValue child(it.value(), *this);
  // Views the document's own key rather than the `key` argument, whose text may be gone before the
  // child is.
  child.key_ = it.key();
  return child;
}

// Only logs: the caller carries on, so a misspelt member does not by itself reject the object.
// Each error carries the pointer of the unknown member, not of the object.
void AuthoredValue::ReportUnknownMembers(std::initializer_list<std::string_view> known,
                                         std::string_view what) const {
  ForEachMember([&](const std::string& key, const AuthoredValue& value) {
    if (std::find(known.begin(), known.end(), key) != known.end()) return;
    std::string list;
    for (auto k : known) list += (list.empty() ? "" : ", ") + std::string(k);
    value.Error("expected a member of " + std::string(what) + " (" + list + "), got '" + key + "'");
  });
}

bool AuthoredValue::ExpectArray() const {
  return json_->is_array() ? WithinNesting() : Mismatch("an array");
}
bool AuthoredValue::ExpectObject() const {
  return json_->is_object() ? WithinNesting() : Mismatch("an object");
}

bool AuthoredValue::WithinNesting() const {
  // The value given to the public constructor has depth 0, so a container at depth 256 still
  // passes and one at 257 is refused.
  if (depth_ <= kMaxNesting) return true;
  Error("expected at most " + std::to_string(kMaxNesting) + " levels of nesting, got more");
  return false;
}

bool AuthoredValue::ReadBool(bool& out) const {
  if (!json_->is_boolean()) return Mismatch("a boolean");
  out = json_->get<bool>();
  return true;
}

bool AuthoredValue::ReadNumber(double& out) const {
  if (!json_->is_number()) return Mismatch("a number");
  out = json_->get<double>();
  return true;
}

bool AuthoredValue::ReadFloat(float& out) const {
  double value = 0;
  if (!ReadNumber(value)) return false;
  // Converting a double beyond the float range is undefined, so 1e39 is refused here instead of
  // being cast.
  if (std::fabs(value) > FLT_MAX) {
    Error("expected a number within the float range, got " + json_->dump());
    return false;
  }
  out = static_cast<float>(value);
  return true;
}

// `out` may be written even when the result is false, so use it only after true.
bool AuthoredValue::ReadInteger(long long& out, long long min, long long max) const {
  if (!json_->is_number()) return Mismatch("an integer");
  // A float with a fraction is refused before any range check: 2.5 floors to 2 and fails, while
  // 2.0 goes on to the last branch below.
  if (json_->is_number_float() && std::floor(json_->get<double>()) != json_->get<double>()) {
    Error("expected an integer, got " + json_->dump());
    return false;
  }
  bool inRange = false;
  // is_number_integer() is also true for unsigned values, so this test must come first. Comparing
  // as unsigned keeps a value above the long long range from wrapping into a negative that looks
  // valid.
  if (json_->is_number_unsigned()) {
    auto value = json_->get<unsigned long long>();
    inRange = max >= 0 && value <= static_cast<unsigned long long>(max);
    out = static_cast<long long>(value);
  } else if (json_->is_number_integer()) {
    out = json_->get<long long>();
    inRange = out >= min && out <= max;
  } else {
    double value = json_->get<double>();
    inRange = value >= static_cast<double>(min) && value <= static_cast<double>(max);
    out = inRange ? static_cast<long long>(value) : 0;
  }
  if (!inRange) {
    Error("expected an integer from " + std::to_string(min) + " to " + std::to_string(max) +
          ", got " + json_->dump());
    return false;
  }
  return true;
}

bool AuthoredValue::ReadString(std::string& out) const {
  if (!json_->is_string()) return Mismatch("a string");
  out = json_->get_ref<const std::string&>();
  return true;
}

bool AuthoredValue::ReadReference(int& node, std::string_view component,
                                  const std::function<bool(const ComponentType&)>& accepts) const {
  std::string wanted = "a path to an object";
  if (!component.empty()) wanted += " with " + std::string(component);
  if (json_->is_null()) {
    // Null succeeds with -1, so a caller that needs an object must refuse null itself, as
    // ParseCall does.
    node = -1;
    return true;
  }
  if (!json_->is_string()) return Mismatch(wanted);
  const auto& path = json_->get_ref<const std::string&>();
  std::string why;
  auto found = scope_->FindObject(path, why);
  if (!found) {
    Error("expected " + wanted + ", got " + Quoted(path) + ": " + why);
    return false;
  }
  // An empty `accepts` skips this check, and any object that was found will do.
  if (accepts && !scope_->ObjectHas(*found, accepts)) {
    Error("expected " + wanted + ", got " + Quoted(path) + ": it has no " + std::string(component));
    return false;
  }
  node = *found;
  return true;
}

// Always returns false, so a reader can log and fail in one return statement.
bool AuthoredValue::Mismatch(std::string_view expected) const {
  Error("expected " + std::string(expected) + ", got " + Describe());
  return false;
}

void AuthoredValue::Error(std::string_view message) const {
  std::string pointer = Pointer();
  std::string line = scope_->file() + ": ";
  // The document root has an empty pointer; leaving it out avoids a blank field between the file
  // name and the message.
  if (!pointer.empty()) line += pointer + ": ";
  line += message;
  Log::Error(line);
}

std::string AuthoredValue::Describe() const {
  switch (json_->type()) {
    case nlohmann::json::value_t::null:
      return "null";
    case nlohmann::json::value_t::boolean:
      return "a boolean";
    case nlohmann::json::value_t::string:
      return "a string";
    case nlohmann::json::value_t::array:
      return "an array";
    case nlohmann::json::value_t::object:
      return "an object";
    case nlohmann::json::value_t::number_integer:
    case nlohmann::json::value_t::number_unsigned:
    case nlohmann::json::value_t::number_float:
      return "a number";
    default:
      return "an unreadable value";
  }
}

std::string AuthoredValue::Pointer() const {
  std::vector<const AuthoredValue*> chain;
  const AuthoredValue* top = this;
  // The walk collects steps from the innermost outwards, so they are joined in reverse. For the
  // first argument of the second call in a root list the chain is 0, args, 1 and the result
  // "/1/args/0".
  for (; top->parent_; top = top->parent_) chain.push_back(top);
  std::string out = top->pointer_;
  for (auto it = chain.rbegin(); it != chain.rend(); ++it) {
    if ((*it)->element_)
      AppendToken(out, std::to_string((*it)->index_));
    else
      AppendToken(out, (*it)->key_);
  }
  return out;
}
