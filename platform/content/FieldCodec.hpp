#pragma once
// How each kind of member is authored, written into instances and cloned. The kind follows from
// the member's C++ type; a codec provides
//
//   using Prepared = ...;                       what a loaded template keeps for the field
//   static bool Parse(const AuthoredValue&, Prepared&);          false after one error line
//   static void Apply(const Prepared&, M&, const InstanceBinding&);  fills a new instance
//   static void Copy(const M& from, M& to, const CloneMap&);         clones a live instance
//
// Kinds: bool, integers, enums (integer or a name from EnumNames<E>), float, double, std::string,
// Vector2, Vector3, Color, Bounds, std::vector of a kind, plain structs with
// `static void Reflect(StructBuilder<S>&)`, Ref<GameObject>, Ref<T> of a component, assets
// (std::shared_ptr<const A> of an asset kind) and authored events (AuthoredEvent.hpp).

#include <limits>
#include <memory>
#include <string>
#include <string_view>
#include <type_traits>
#include <utility>
#include <vector>

#include "platform/content/Asset.hpp"
#include "platform/content/AuthoredValue.hpp"
#include "platform/content/Binding.hpp"
#include "platform/content/ComponentType.hpp"
#include "platform/content/ContentLibrary.hpp"
#include "platform/content/FieldInfo.hpp"
#include "platform/math/Bounds.hpp"
#include "platform/math/Vector.hpp"
#include "platform/runtime/TypeName.hpp"

template <typename>
inline constexpr bool kNoAuthoredKind = false;

template <typename M>
struct FieldCodec {
  static_assert(kNoAuthoredKind<M>, "this member type has no authored kind (see FieldCodec.hpp)");
};

// Kinds whose prepared value is the value itself.
template <typename M>
struct PlainCodec {
  using Prepared = M;
  static void Apply(const M& prepared, M& out, const InstanceBinding&) { out = prepared; }
  static void Copy(const M& from, M& to, const CloneMap&) { to = from; }
};

template <>
struct FieldCodec<bool> : PlainCodec<bool> {
  static bool Parse(const AuthoredValue& v, bool& out) { return v.ReadBool(out); }
};
template <>
struct FieldCodec<float> : PlainCodec<float> {
  static bool Parse(const AuthoredValue& v, float& out) { return v.ReadFloat(out); }
};
template <>
struct FieldCodec<double> : PlainCodec<double> {
  static bool Parse(const AuthoredValue& v, double& out) { return v.ReadNumber(out); }
};
template <>
struct FieldCodec<std::string> : PlainCodec<std::string> {
  static bool Parse(const AuthoredValue& v, std::string& out) { return v.ReadString(out); }
};
// [x, y]
template <>
struct FieldCodec<Vector2> : PlainCodec<Vector2> {
  static bool Parse(const AuthoredValue& v, Vector2& out);
};
// [x, y, z], or [x, y] with z = 0
template <>
struct FieldCodec<Vector3> : PlainCodec<Vector3> {
  static bool Parse(const AuthoredValue& v, Vector3& out);
};
// [r, g, b] or [r, g, b, a] in 0..1, or "#rrggbb" / "#rrggbbaa"
template <>
struct FieldCodec<Color> : PlainCodec<Color> {
  static bool Parse(const AuthoredValue& v, Color& out);
};
// { "center": [x, y, z], "size": [x, y, z] }; an absent one is zero
template <>
struct FieldCodec<Bounds> : PlainCodec<Bounds> {
  static bool Parse(const AuthoredValue& v, Bounds& out);
};

template <typename I>
  requires(std::is_integral_v<I> && !std::is_same_v<I, bool>)
struct FieldCodec<I> : PlainCodec<I> {
  static bool Parse(const AuthoredValue& v, I& out) {
    long long value = 0;
    if (!v.ReadInteger(value, kMin, kMax)) return false;
    out = static_cast<I>(value);
    return true;
  }
  static constexpr long long kMin = static_cast<long long>(std::numeric_limits<I>::min());
  static constexpr long long kMax = std::numeric_limits<I>::max() >
                                            std::numeric_limits<long long>::max()
                                        ? std::numeric_limits<long long>::max()
                                        : static_cast<long long>(std::numeric_limits<I>::max());
};

// Optional names for an enum's values, so that authors may write "Draw" as well as its number:
//   template <> struct EnumNames<Mechanic> {
//     static constexpr std::pair<std::string_view, Mechanic> values[] = {{"Draw", Mechanic::Draw}};
//   };
template <typename E>
struct EnumNames {};

using EnumNameList = std::vector<std::pair<std::string_view, long long>>;
// Reads a name of `names` or an integer in [min, max].
bool ReadEnum(const AuthoredValue& v, long long& out, long long min, long long max,
              const EnumNameList& names);

template <typename E>
  requires std::is_enum_v<E>
struct FieldCodec<E> : PlainCodec<E> {
  static bool Parse(const AuthoredValue& v, E& out) {
    using U = std::underlying_type_t<E>;
    long long value = 0;
    if (!ReadEnum(v, value, FieldCodec<U>::kMin, FieldCodec<U>::kMax, Names())) return false;
    out = static_cast<E>(value);
    return true;
  }
  static const EnumNameList& Names() {
    static const EnumNameList names = [] {
      EnumNameList list;
      if constexpr (requires { EnumNames<E>::values; })
        for (const auto& [name, value] : EnumNames<E>::values)
          list.emplace_back(name, static_cast<long long>(value));
      return list;
    }();
    return names;
  }
};

template <typename E, typename A>
struct FieldCodec<std::vector<E, A>> {
  using Element = FieldCodec<E>;
  using Prepared = std::vector<typename Element::Prepared>;

  // Every element is checked so that all mistakes are reported; one wrong element fails the field.
  static bool Parse(const AuthoredValue& v, Prepared& out) {
    if (!v.ExpectArray()) return false;
    bool ok = true;
    out.reserve(v.size());
    for (size_t i = 0; i < v.size(); ++i) {
      typename Element::Prepared element{};
      ok = Element::Parse(v.Element(i), element) && ok;
      out.push_back(std::move(element));
    }
    return ok;
  }
  static void Apply(const Prepared& prepared, std::vector<E, A>& out, const InstanceBinding& b) {
    out.clear();
    out.reserve(prepared.size());
    for (const auto& p : prepared) {
      E value{};
      Element::Apply(p, value, b);
      out.push_back(std::move(value));
    }
  }
  static void Copy(const std::vector<E, A>& from, std::vector<E, A>& to, const CloneMap& map) {
    to.clear();
    to.reserve(from.size());
    for (const auto& f : from) {
      E value{};
      Element::Copy(f, value, map);
      to.push_back(std::move(value));
    }
  }
};

// A path relative to the root of the template ("" or "." is the root itself).
template <>
struct FieldCodec<Ref<GameObject>> {
  using Prepared = int;  // node, -1 for none
  static bool Parse(const AuthoredValue& v, int& node) { return v.ReadReference(node); }
  static void Apply(int node, Ref<GameObject>& out, const InstanceBinding& b) {
    out = b.ObjectAt(node);
  }
  static void Copy(const Ref<GameObject>& from, Ref<GameObject>& to, const CloneMap& map) {
    to = map.Remap(from);
  }
};

// A path to an object that carries a T.
template <typename T>
  requires std::is_base_of_v<Component, T>
struct FieldCodec<Ref<T>> {
  using Prepared = int;
  static bool Parse(const AuthoredValue& v, int& node) {
    return v.ReadReference(node, ComponentRegistry::NameOf<T>(),
                           [](const ComponentType& type) { return type.Is<T>(); });
  }
  static void Apply(int node, Ref<T>& out, const InstanceBinding& b) {
    out = b.ComponentAt<T>(node);
  }
  static void Copy(const Ref<T>& from, Ref<T>& to, const CloneMap& map) { to = map.Remap(from); }
};

// A content path, loaded (and cached) with the template.
template <AssetKind A>
struct FieldCodec<std::shared_ptr<const A>> : PlainCodec<std::shared_ptr<const A>> {
  static bool Parse(const AuthoredValue& v, std::shared_ptr<const A>& out) {
    if (v.IsNull()) return true;  // an empty entry of a list
    std::string wanted = "a path to " + std::string(A::kAssetKind);
    if (!v.IsString()) return v.Mismatch(wanted);
    std::string path;
    v.ReadString(path);
    AssetLoad<A> loaded = v.library().TryLoad<A>(path);
    if (!loaded.asset) {
      v.Error("expected " + wanted + ", got \"" + path + "\": " + loaded.error);
      return false;
    }
    out = std::move(loaded.asset);
    return true;
  }
};

// ---- registered fields and plain structs -----------------------------------------------------

template <typename Holder, typename Owner, typename M>
class MemberField final : public FieldInfo {
 public:
  MemberField(std::string name, M Owner::*member) : FieldInfo(std::move(name)), member_(member) {}

  std::unique_ptr<PreparedValue> Prepare(const AuthoredValue& value) const override {
    typename FieldCodec<M>::Prepared prepared{};
    if (!FieldCodec<M>::Parse(value, prepared)) return nullptr;
    return std::make_unique<Value>(member_, std::move(prepared));
  }
  void Copy(const void* source, void* target, const CloneMap& map) const override {
    FieldCodec<M>::Copy(Of(source).*member_, Of(target).*member_, map);
  }

 private:
  static Owner& Of(void* holder) { return static_cast<Owner&>(*static_cast<Holder*>(holder)); }
  static const Owner& Of(const void* holder) {
    return static_cast<const Owner&>(*static_cast<const Holder*>(holder));
  }

  struct Value final : PreparedValue {
    Value(M Owner::*m, typename FieldCodec<M>::Prepared p) : member(m), prepared(std::move(p)) {}
    void ApplyTo(void* holder, const InstanceBinding& binding) const override {
      FieldCodec<M>::Apply(prepared, Of(holder).*member, binding);
    }
    M Owner::*member;
    typename FieldCodec<M>::Prepared prepared;
  };

  M Owner::*member_;
};

// Collects the fields of T; instances reach the fields as `Holder` (Component for component types,
// the struct itself for structs). `Self` is the builder, so that calls chain.
template <typename T, typename Holder, typename Self>
class FieldBuilder {
 public:
  FieldBuilder(FieldList& fields, std::string owner) : fields_(fields), owner_(std::move(owner)) {}

  template <typename C, typename M>
  Self& Field(std::string name, M C::*member) {
    static_assert(std::is_base_of_v<C, T>, "the member belongs to another class");
    fields_.Add(std::make_unique<MemberField<Holder, C, M>>(std::move(name), member), owner_);
    return static_cast<Self&>(*this);
  }

 private:
  FieldList& fields_;
  std::string owner_;
};

template <typename S>
class StructBuilder : public FieldBuilder<S, S, StructBuilder<S>> {
 public:
  using FieldBuilder<S, S, StructBuilder<S>>::FieldBuilder;
};

template <typename S>
concept AuthoredStruct = std::is_class_v<S> && requires(StructBuilder<S>& b) { S::Reflect(b); };

template <AuthoredStruct S>
const FieldList& StructFields() {
  static const FieldList fields = [] {
    FieldList list;
    StructBuilder<S> builder(list, TypeNameOf<S>());
    S::Reflect(builder);
    return list;
  }();
  return fields;
}

// An object whose members are the struct's fields; absent ones keep the struct's defaults.
template <AuthoredStruct S>
struct FieldCodec<S> {
  using Prepared = PreparedFields;
  static bool Parse(const AuthoredValue& v, PreparedFields& out) {
    if (!v.ExpectObject()) return false;
    out = StructFields<S>().Prepare(v, TypeNameOf<S>());
    return true;
  }
  static void Apply(const PreparedFields& prepared, S& out, const InstanceBinding& b) {
    FieldList::Apply(prepared, &out, b);
  }
  static void Copy(const S& from, S& to, const CloneMap& map) {
    StructFields<S>().Copy(&from, &to, map);
  }
};
