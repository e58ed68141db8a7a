/*
 * Turns template JSON into numbers, colours, rotations and object references, and throws
 * FieldError with a readable message for a value of the wrong shape. The readers build on shared
 * helpers: vectors, number-list colours and quaternions pass through ReadFloats, and references
 * through ReadReferenceSpec before an object or component is looked up. A missing component or
 * unknown component type is reported through the ReadContext instead, and gives null.
 */
#include "engine/core/FieldTraits.h"

#include <algorithm>

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/HexColor.h"
#include "engine/core/Json.h"

namespace engine {
namespace field_detail {

// Builds the error's path from the inside out, one step per nesting level. A message that already
// starts with a step is joined directly, otherwise a colon separates them: "expected a number"
// becomes ".speed: expected a number", then "[2].speed: expected a number".
void Rethrow(std::string_view step, const std::exception& error) {
  const std::string_view inner = error.what();
  const bool nested = !inner.empty() && (inner.front() == '[' || inner.front() == '.');
  throw FieldError(fmt::format("{}{}{}", step, nested ? "" : ": ", inner));
}

double ReadNumber(const nlohmann::json& j) {
  if (!j.is_number()) throw FieldError(fmt::format("expected a number, got {}", j.type_name()));
  return j.get<double>();
}

void FailInteger(const nlohmann::json& j) {
  if (!j.is_number()) throw FieldError(fmt::format("expected an integer, got {}", j.type_name()));
  throw FieldError(fmt::format("{} is not an integer in the field's range", j.dump()));
}

// All read before any is written, so a refused component leaves them all.
void ReadFloats(const nlohmann::json& j, float* out, size_t count, const char* shape) {
  if (!j.is_array() || j.size() != count) throw FieldError(fmt::format("expected {}, got {}", shape, j.dump()));
  // Callers must ask for at most four numbers, the size of this buffer.
  float read[4];
  for (size_t i = 0; i < count; ++i) {
    if (!j[i].is_number()) throw FieldError(fmt::format("expected {}, got {}", shape, j.dump()));
    const std::optional<float> value = FiniteFloat(j[i]);
    if (!value)
      throw FieldError(fmt::format("component {} of {} is {}, beyond a float's range", i + 1, shape, j[i].dump()));
    read[i] = *value;
  }
  std::copy_n(read, count, out);
}

bool ReadReferenceSpec(const nlohmann::json& j, std::string& path, std::string& type) {
  if (j.is_null()) return false;
  // The key is checked before it is indexed, because operator[] on a const JSON object requires
  // the key to exist.
  if (!j.is_object() || !j.contains("ref") || !j["ref"].is_string())
    throw FieldError(fmt::format("expected {{\"ref\": \"path\", \"type\": \"Class\"}} or null, got {}", j.dump()));
  path = j["ref"].get<std::string>();
  // An empty type tells the component lookup that any class the field accepts will do.
  type.clear();
  if (j.contains("type")) {
    if (!j["type"].is_string()) throw FieldError("a reference's type must be a class name");
    type = j["type"].get<std::string>();
  }
  return true;
}

// A candidate must pass both tests: `accepts` for the field's own type, then the written class
// name, where a derived class also matches. With several matches, the first in component order
// wins.
Component* FindReferencedComponent(GameObject* object, std::string_view path, std::string_view typeName,
                                   bool (*accepts)(const Component*), std::type_index expected, ReadContext& ctx) {
  const ClassInfo* expectedInfo = ClassRegistry::Find(expected);
  const std::string expectedName = expectedInfo ? expectedInfo->name : std::string("the field's type");
  if (!typeName.empty() && !ClassRegistry::Find(typeName)) {
    ctx.Error(fmt::format("reference to '{}' names unknown component type '{}'", path, typeName));
    return nullptr;
  }
  for (Component* c : object->components()) {
    if (!accepts(c)) continue;
    if (typeName.empty()) return c;
    const ClassInfo* info = c->classInfo();
    if (info && info->IsA(typeName)) return c;
  }
  // For a field of class Graphic and a written type Image, this reads "has no Image component that
  // is a Graphic"; the ending is dropped when both names agree.
  ctx.Error(fmt::format("object '{}' has no {} component{}", path,
                        typeName.empty() ? expectedName : std::string(typeName),
                        typeName.empty() || typeName == expectedName ? "" : " that is a " + expectedName));
  return nullptr;
}

}  // namespace field_detail

namespace {

// The length and '#' are checked here, the digits by ParseHexColor.
Vector4 ReadHexColor(const std::string& text) {
  if ((text.size() != 7 && text.size() != 9) || text[0] != '#')
    throw FieldError(fmt::format("expected a colour \"#RRGGBB\" or \"#RRGGBBAA\", got \"{}\"", text));
  const std::optional<Color> colour = engine::ParseHexColor(text);
  if (!colour) throw FieldError(fmt::format("\"{}\" is not a hexadecimal colour", text));
  return *colour;
}

}  // namespace

void FieldTraits<Vector4>::Read(const nlohmann::json& j, Vector4& out, ReadContext&) {
  if (j.is_string()) {
    out = ReadHexColor(j.get<std::string>());
    return;
  }
  // With three numbers w keeps this 1, so [1, 0, 0] reads as (1, 0, 0, 1).
  Vector4 read(0, 0, 0, 1);
  if (j.is_array() && j.size() == 3)
    field_detail::ReadFloats(j, &read.x, 3, "[x, y, z] or [x, y, z, w]");
  else
    field_detail::ReadFloats(j, &read.x, 4, "[x, y, z, w], [r, g, b] or \"#RRGGBB(AA)\"");
  out = read;
}

void FieldTraits<Quaternion>::Read(const nlohmann::json& j, Quaternion& out, ReadContext&) {
  if (j.is_array() && j.size() == 3) {
    Vector3 euler;
    field_detail::ReadFloats(j, &euler.x, 3, "[x, y, z] Euler degrees");
    out = EulerToQuaternion(euler);
    return;
  }
  float q[4];
  field_detail::ReadFloats(j, q, 4, "[x, y, z] Euler degrees or [x, y, z, w]");
  // In double: the length of large components overflows a float.
  double sum = 0;
  for (const float c : q) sum += double{c} * c;
  const double length = std::sqrt(sum);
  // Written so that a NaN length would be refused too.
  if (!(length > 1e-6)) throw FieldError("a rotation quaternion must not be zero");
  const auto unit = [length](float c) { return static_cast<float>(c / length); };
  // JSON order is x, y, z, w, but the constructor takes w first: [0, 0, 0, 2] has length 2 and
  // gives w = 1.
  out = Quaternion(unit(q[3]), unit(q[0]), unit(q[1]), unit(q[2]));
}

// Null leaves the reference empty. A written type must be text but does not affect which object is
// found.
void FieldTraits<Ref<GameObject>>::Read(const nlohmann::json& j, Ref<GameObject>& out, ReadContext& ctx) {
  std::string path, type;
  out.Reset();
  if (!field_detail::ReadReferenceSpec(j, path, type)) return;
  out = Ref<GameObject>(ctx.FindObject(path));
}

}  // namespace engine
