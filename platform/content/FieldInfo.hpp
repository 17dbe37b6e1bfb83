#pragma once
// The registered fields of a component or authored struct. Loading converts each authored field
// once into a prepared value; instantiating writes prepared values into new instances; cloning
// copies fields from a live instance.

#include <initializer_list>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

class AuthoredValue;
class CloneMap;
class InstanceBinding;

// One converted field value of a loaded template, ready to be written into any number of copies.
class PreparedValue {
 public:
  virtual ~PreparedValue() = default;
  // `holder` is the instance the field list belongs to (a Component* or the struct itself).
  virtual void ApplyTo(void* holder, const InstanceBinding& binding) const = 0;
};
using PreparedFields = std::vector<std::unique_ptr<PreparedValue>>;

class FieldInfo {
 public:
  explicit FieldInfo(std::string name) : name_(std::move(name)) {}
  virtual ~FieldInfo() = default;
  FieldInfo(const FieldInfo&) = delete;
  FieldInfo& operator=(const FieldInfo&) = delete;

  const std::string& name() const { return name_; }
  // Null when the authored value is wrong; the error has been logged.
  virtual std::unique_ptr<PreparedValue> Prepare(const AuthoredValue& value) const = 0;
  virtual void Copy(const void* source, void* target, const CloneMap& map) const = 0;

 private:
  std::string name_;
};

class FieldList {
 public:
  // A second field of the same name is refused with an error line.
  void Add(std::unique_ptr<FieldInfo> field, std::string_view owner);
  const FieldInfo* Find(std::string_view name) const;

  // Converts the members of an authored object; `owner` names the type in messages and `reserved`
  // lists members the caller reads itself. Null members keep the default; a wrong or unknown member
  // is reported and skipped.
  PreparedFields Prepare(const AuthoredValue& object, std::string_view owner,
                         std::initializer_list<std::string_view> reserved = {}) const;
  void Copy(const void* source, void* target, const CloneMap& map) const;
  static void Apply(const PreparedFields& prepared, void* holder, const InstanceBinding& binding);

 private:
  std::vector<std::unique_ptr<FieldInfo>> fields_;
};
