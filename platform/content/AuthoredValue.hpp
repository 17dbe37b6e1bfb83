#pragma once
// A value of an authored JSON file while it loads, together with where it sits, so that every
// reader reports a mismatch as one error line "<file>: <JSON pointer>: expected ..., got ...".
// Field readers see only this class; the JSON library stays out of component headers.

#include <nlohmann/json_fwd.hpp>

#include <cstddef>
#include <functional>
#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

class ComponentType;
class ContentLibrary;

// What the values of one file are read against: the file's name for messages, the library for
// asset paths and the file's object tree for reference paths.
class LoadScope {
 public:
  virtual const std::string& file() const = 0;
  virtual ContentLibrary& library() const = 0;
  // The object node a reference path names, or nothing and why.
  virtual std::optional<int> FindObject(std::string_view path, std::string& why) const = 0;
  // Whether a component of the node is of a registered type that `accepts`.
  virtual bool ObjectHas(int node,
                         const std::function<bool(const ComponentType&)>& accepts) const = 0;

 protected:
  ~LoadScope() = default;
};

class AuthoredValue {
 public:
  // A value whose JSON pointer is `pointer` ("" for the document root).
  AuthoredValue(const nlohmann::json& json, const LoadScope& scope, std::string pointer = {});

  bool IsNull() const;
  bool IsString() const;
  bool IsArray() const;
  // Children; the parent must outlive them (they are made and used within one call).
  size_t size() const;
  AuthoredValue Element(size_t index) const;
  void ForEachMember(
      const std::function<void(const std::string& key, const AuthoredValue&)>& visit) const;
  // The member `key` of an object, or nothing when it is absent.
  std::optional<AuthoredValue> Member(std::string_view key) const;
  // Reports each member of an object that is not one of `known`; `what` names the object.
  void ReportUnknownMembers(std::initializer_list<std::string_view> known,
                            std::string_view what) const;

  // Each reader returns false after logging one error line when the value is of another kind.
  // Arrays and objects nested deeper than kMaxNesting are refused, which bounds every recursion
  // over authored data.
  static constexpr int kMaxNesting = 256;
  bool ExpectArray() const;
  bool ExpectObject() const;
  bool ReadBool(bool& out) const;
  bool ReadNumber(double& out) const;
  bool ReadFloat(float& out) const;
  // A whole number in [min, max] (2.0 counts as 2).
  bool ReadInteger(long long& out, long long min, long long max) const;
  bool ReadString(std::string& out) const;
  // A path to an object of this file (-1 for null). When `component` is named, the object must
  // carry a component that `accepts` takes.
  bool ReadReference(int& node, std::string_view component = {},
                     const std::function<bool(const ComponentType&)>& accepts = {}) const;

  // "expected <what>, got <kind of this value>"; returns false for the caller to pass on.
  bool Mismatch(std::string_view expected) const;
  void Error(std::string_view message) const;
  // "a string", "an array", ...
  std::string Describe() const;
  std::string Pointer() const;

  const nlohmann::json& json() const { return *json_; }
  const LoadScope& scope() const { return *scope_; }
  ContentLibrary& library() const { return scope_->library(); }

 private:
  AuthoredValue(const nlohmann::json& json, const AuthoredValue& parent);
  bool WithinNesting() const;

  const nlohmann::json* json_;
  const LoadScope* scope_;
  const AuthoredValue* parent_ = nullptr;
  int depth_ = 0;
  bool element_ = false;  // an array element (index_) rather than a member (key_)
  std::string_view key_;
  size_t index_ = 0;
  std::string pointer_;  // only for a value without parent
};
