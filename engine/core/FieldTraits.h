#pragma once
// How an authored field is read from template JSON. A specialisation exists
// for every field kind templates carry:
//   numbers, booleans, texts         1, 2.5, true, "text"
//   Vector2/3, Vector4 and Color     [x, y], [x, y, z], [x, y, z, w] (a
//                                    missing w is 1) or "#RRGGBB(AA)"
//   Quaternion                       [x, y, z] Euler degrees or [x, y, z, w]
//   registered enums                 "name" (see EnumTable.h)
//   std::vector of any kind          [ ... ]
//   registered structs               { "field": value, ... } (see below)
//   Ref<GameObject>, Ref<Component>  {"ref": "path/from/root", "type": "Image"} or null
//   resources (engine/assets)        "path/without/extension" or null
// A reader throws FieldError for a value it cannot take; the field then keeps
// what it had.
#include <cmath>
#include <concepts>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <type_traits>
#include <typeindex>
#include <utility>
#include <vector>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/EnumTable.h"
#include "engine/core/Math.h"
#include "engine/core/ReadContext.h"
#include "engine/core/Ref.h"
#include "engine/core/ValueRange.h"

namespace engine {

class Component;
class GameObject;

template <typename T, typename Enable = void>
struct FieldTraits;

// A number a field's value holds, with its sound range: `path` leads to it
// through struct members ("[]" for an element of a list), empty for the
// field itself. Lets a check write every number a template can hold.
struct RangedNumber {
  std::vector<std::string> path;
  double least = 0;
  double most = 0;
};

// The ranged numbers within a value of kind M (none for a plain kind).
template <typename M>
struct RangedNumbers {
  static std::vector<RangedNumber> Of() { return {}; }
};

namespace field_detail {
inline std::vector<RangedNumber> Within(std::string step, std::vector<RangedNumber> inner) {
  for (RangedNumber& number : inner) number.path.insert(number.path.begin(), step);
  return inner;
}
template <typename M>
RangedNumber Whole(const ValueRange<M>& range) {
  return {{}, static_cast<double>(range.least), static_cast<double>(range.most)};
}
}  // namespace field_detail

template <typename T>
struct RangedNumbers<std::vector<T>> {
  static std::vector<RangedNumber> Of() { return field_detail::Within("[]", RangedNumbers<T>::Of()); }
};

namespace field_detail {

// Prefixes an element's or member's error with where it is ("[2]", ".speed").
[[noreturn]] void Rethrow(std::string_view step, const std::exception& error);
double ReadNumber(const nlohmann::json& j);
[[noreturn]] void FailInteger(const nlohmann::json& j);
void ReadFloats(const nlohmann::json& j, float* out, size_t count, const char* shape);
// False for null (no reference); otherwise the path and the optional type.
bool ReadReferenceSpec(const nlohmann::json& j, std::string& path, std::string& type);
// The first component of the object that is of the named registered class
// (any class when typeName is empty) and that `accepts` takes; logs an error
// through ctx when there is none.
Component* FindReferencedComponent(GameObject* object, std::string_view path, std::string_view typeName,
                                   bool (*accepts)(const Component*), std::type_index expected, ReadContext& ctx);

// Integers must be written without a fraction and fit the field.
template <typename T>
T ReadInteger(const nlohmann::json& j) {
  if (j.is_number_unsigned()) {
    const uint64_t v = j.get<uint64_t>();
    if (std::in_range<T>(v)) return static_cast<T>(v);
  } else if (j.is_number_integer()) {
    const int64_t v = j.get<int64_t>();
    if (std::in_range<T>(v)) return static_cast<T>(v);
  } else if (j.is_number_float()) {
    const double d = j.get<double>();
    // Within +-2^63, where the conversion to int64_t is defined.
    if (d == std::trunc(d) && std::abs(d) < 9.2e18 && std::in_range<T>(static_cast<int64_t>(d)))
      return static_cast<T>(static_cast<int64_t>(d));
  }
  FailInteger(j);
}

// A number held to its field's range (see ValueRange.h): a value outside is
// warned of, naming `member` when it is a struct's, and takes the nearest
// bound. A value that is no number keeps the field as it was, as for any field.
template <typename T>
void ReadInRange(const nlohmann::json& j, T& out, const ValueRange<T>& range, std::string_view member,
                 ReadContext& ctx) {
  const double value = ReadNumber(j);
  if constexpr (std::is_integral_v<T>)
    if (value != std::trunc(value)) FailInteger(j);
  auto held = range.Hold(value);
  if (!held.problem.empty())
    ctx.Warning(member.empty() ? fmt::format("{} {}", j.dump(), held.problem)
                               : fmt::format("{} {} {}", member, j.dump(), held.problem));
  out = held.value;
}

}  // namespace field_detail

template <>
struct FieldTraits<bool> {
  static void Read(const nlohmann::json& j, bool& out, ReadContext&) {
    if (!j.is_boolean()) throw FieldError(fmt::format("expected true or false, got {}", j.type_name()));
    out = j.get<bool>();
  }
};

template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_integral_v<T> && !std::is_same_v<T, bool>>> {
  static void Read(const nlohmann::json& j, T& out, ReadContext&) { out = field_detail::ReadInteger<T>(j); }
};

template <typename T>
struct FieldTraits<T, std::enable_if_t<std::is_floating_point_v<T>>> {
  static void Read(const nlohmann::json& j, T& out, ReadContext&) { out = static_cast<T>(field_detail::ReadNumber(j)); }
};

template <>
struct FieldTraits<std::string> {
  static void Read(const nlohmann::json& j, std::string& out, ReadContext&) {
    if (!j.is_string()) throw FieldError(fmt::format("expected a text, got {}", j.type_name()));
    out = j.get<std::string>();
  }
};

template <>
struct FieldTraits<Vector2> {
  static void Read(const nlohmann::json& j, Vector2& out, ReadContext&) {
    field_detail::ReadFloats(j, &out.x, 2, "[x, y]");
  }
};

template <>
struct FieldTraits<Vector3> {
  static void Read(const nlohmann::json& j, Vector3& out, ReadContext&) {
    field_detail::ReadFloats(j, &out.x, 3, "[x, y, z]");
  }
};

// Vector4 and Color are one type; a colour may be written as text.
template <>
struct FieldTraits<Vector4> {
  static void Read(const nlohmann::json& j, Vector4& out, ReadContext&);
};

template <>
struct FieldTraits<Quaternion> {
  static void Read(const nlohmann::json& j, Quaternion& out, ReadContext&);
};

template <typename E>
struct FieldTraits<E, std::enable_if_t<std::is_enum_v<E>>> {
  static void Read(const nlohmann::json& j, E& out, ReadContext&) {
    static_assert(RegisteredEnum<E>, "register the enumeration's names with ENGINE_REGISTER_ENUM");
    const EnumTable<E>& table = EnumNames<E>();
    if (!j.is_string()) throw FieldError(fmt::format("expected a name of {}, got {}", table.typeName(), j.type_name()));
    const std::string name = j.get<std::string>();
    const E* value = table.Find(name);
    if (!value)
      throw FieldError(fmt::format("unknown name '{}' for {} (one of: {})", name, table.typeName(), table.NameList()));
    out = *value;
  }
};

template <typename T>
struct FieldTraits<std::vector<T>> {
  static void Read(const nlohmann::json& j, std::vector<T>& out, ReadContext& ctx) {
    if (!j.is_array()) throw FieldError(fmt::format("expected a list, got {}", j.type_name()));
    std::vector<T> read;
    read.reserve(j.size());
    for (size_t i = 0; i < j.size(); ++i) {
      T value{};
      try {
        FieldTraits<T>::Read(j[i], value, ctx);
      } catch (const std::exception& e) {
        field_detail::Rethrow(fmt::format("[{}]", i), e);
      }
      read.push_back(std::move(value));
    }
    out = std::move(read);
  }
};

// Plain structs: registered with their fields next to their definition, in
// their namespace (found by argument-dependent lookup):
//
//   struct WavePoint { Vector3 position; float delay = 0; };
//   ENGINE_REGISTER_STRUCT(WavePoint) {
//     s.Field("position", &WavePoint::position);
//     s.Field("delay", &WavePoint::delay, {0, 3600});  // a number names its range
//   }
template <typename S>
struct StructInfo {
  struct Member {
    std::string name;
    std::function<void(S&, const nlohmann::json&, ReadContext&)> read;
    std::vector<RangedNumber> ranged;
  };
  std::string name;
  std::vector<Member> members;

  const Member* Find(std::string_view member) const {
    for (const Member& m : members)
      if (m.name == member) return &m;
    return nullptr;
  }
};

// Numbers other than flags: each authored one names its sound range.
template <typename M>
inline constexpr bool kNumber = std::is_arithmetic_v<M> && !std::is_same_v<M, bool>;

template <typename S>
class StructBuilder {
 public:
  explicit StructBuilder(StructInfo<S>& info) : info_(info) {}
  template <typename M>
  StructBuilder& Field(std::string name, M S::*member) {
    static_assert(!kNumber<M>, "a number member names its sound range");
    info_.members.push_back({std::move(name),
                             [member](S& s, const nlohmann::json& j, ReadContext& ctx) {
                               FieldTraits<M>::Read(j, s.*member, ctx);
                             },
                             RangedNumbers<M>::Of()});
    return *this;
  }
  // A number member with its sound range.
  template <typename M>
  StructBuilder& Field(std::string name, M S::*member, const ValueRange<M>& range) {
    info_.members.push_back({name,
                             [member, range, name](S& s, const nlohmann::json& j, ReadContext& ctx) {
                               field_detail::ReadInRange(j, s.*member, range, name, ctx);
                             },
                             {field_detail::Whole(range)}});
    return *this;
  }

 private:
  StructInfo<S>& info_;
};

template <typename S>
concept RegisteredStruct = std::is_class_v<S> && requires(S* s) {
  { EngineStructInfo(s) } -> std::same_as<const StructInfo<S>&>;
};

template <RegisteredStruct S>
struct RangedNumbers<S> {
  static std::vector<RangedNumber> Of() {
    std::vector<RangedNumber> all;
    for (const auto& member : EngineStructInfo(static_cast<S*>(nullptr)).members)
      for (RangedNumber& number : field_detail::Within(member.name, member.ranged)) all.push_back(std::move(number));
    return all;
  }
};

template <RegisteredStruct S>
struct FieldTraits<S> {
  static void Read(const nlohmann::json& j, S& out, ReadContext& ctx) {
    const StructInfo<S>& info = EngineStructInfo(static_cast<S*>(nullptr));
    if (!j.is_object()) throw FieldError(fmt::format("expected an object of {}, got {}", info.name, j.type_name()));
    S read = out;
    for (const auto& [key, value] : j.items()) {
      const auto* member = info.Find(key);
      if (!member) {
        ctx.WarnOnce(fmt::format("struct {}.{}", info.name, key),
                     fmt::format("unknown field '{}' of {} skipped", key, info.name));
        continue;
      }
      try {
        member->read(read, value, ctx);
      } catch (const std::exception& e) {
        field_detail::Rethrow("." + key, e);
      }
    }
    out = std::move(read);
  }
};

template <>
struct FieldTraits<Ref<GameObject>> {
  static void Read(const nlohmann::json& j, Ref<GameObject>& out, ReadContext& ctx);
};

template <typename T>
requires std::is_base_of_v<Component, T>
struct FieldTraits<Ref<T>> {
  static void Read(const nlohmann::json& j, Ref<T>& out, ReadContext& ctx) {
    std::string path, type;
    out.Reset();
    if (!field_detail::ReadReferenceSpec(j, path, type)) return;
    GameObject* object = ctx.FindObject(path);
    if (!object) return;
    Component* found = field_detail::FindReferencedComponent(
        object, path, type, [](const Component* c) { return dynamic_cast<const T*>(c) != nullptr; }, typeid(T), ctx);
    out = Ref<T>(static_cast<T*>(found));
  }
};

}  // namespace engine

#define ENGINE_REGISTER_STRUCT(Type)                                 \
  inline void EngineBindStruct(::engine::StructBuilder<Type>& s);    \
  inline const ::engine::StructInfo<Type>& EngineStructInfo(Type*) { \
    static const ::engine::StructInfo<Type> info = [] {              \
      ::engine::StructInfo<Type> made{#Type, {}};                    \
      ::engine::StructBuilder<Type> builder(made);                   \
      EngineBindStruct(builder);                                     \
      return made;                                                   \
    }();                                                             \
    return info;                                                     \
  }                                                                  \
  inline void EngineBindStruct([[maybe_unused]] ::engine::StructBuilder<Type>& s)
