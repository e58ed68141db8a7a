/*
 * Builds meshes from JSON, derives their bounds and normals, and checks that their parts agree.
 * The resource kind's callback parses, names and validates a mesh before sharing it as const.
 * Parse checks only the form of each list, so a mesh taken straight from it may still have
 * mismatched counts or indices out of range until Validate has passed it. SetVertices refreshes
 * the bounds but leaves the normals to RecalculateNormals.
 */
#include "engine/render/Mesh.h"

#include <cmath>
#include <cstdint>
#include <limits>
#include <stdexcept>
#include <utility>

#include <fmt/format.h>
#include <nlohmann/json.hpp>

#include "engine/core/Json.h"

namespace engine {
namespace {

// Reads a flat list in which each element takes `group` numbers: 7 numbers in groups of 3 are
// refused, since one is left over. A missing key gives an empty list, which Validate accepts as a
// part the mesh does not have.
std::vector<float> ReadNumbers(const nlohmann::json& root, const char* key, size_t group) {
  std::vector<float> out;
  if (!root.contains(key)) return out;
  const nlohmann::json& list = root[key];
  if (!list.is_array()) throw std::runtime_error(fmt::format("'{}' must be a list of numbers", key));
  if (list.size() % group != 0)
    throw std::runtime_error(fmt::format("'{}' holds {} numbers, not a multiple of {}", key, list.size(), group));
  out.reserve(list.size());
  for (size_t i = 0; i < list.size(); ++i) {
    const std::optional<float> value = FiniteFloat(list[i]);
    if (!value) throw std::runtime_error(fmt::format("'{}'[{}] is not a finite number", key, i));
    out.push_back(*value);
  }
  return out;
}

// Six numbers become two vectors. The division would silently drop leftovers, so this relies on
// ReadNumbers having checked the multiple.
std::vector<Vector3> ToVector3(const std::vector<float>& n) {
  std::vector<Vector3> out(n.size() / 3);
  for (size_t i = 0; i < out.size(); ++i) out[i] = {n[i * 3], n[i * 3 + 1], n[i * 3 + 2]};
  return out;
}

std::vector<Vector2> ToVector2(const std::vector<float>& n) {
  std::vector<Vector2> out(n.size() / 2);
  for (size_t i = 0; i < out.size(); ++i) out[i] = {n[i * 2], n[i * 2 + 1]};
  return out;
}

template <typename V>
bool AllFinite(const std::vector<V>& values) {
  for (const V& v : values)
    for (int c = 0; c < V::length(); ++c)
      if (!std::isfinite(v[c])) return false;
  return true;
}

// Returns the first problem as text, or an empty string. Without weights the mesh counts as
// unskinned and its bind poses are not looked at.
std::string CheckSkin(const std::string& who, const std::vector<BoneWeight>& weights,
                      const std::vector<Matrix4>& bindposes, size_t count) {
  if (weights.empty()) return {};
  if (weights.size() != count) return fmt::format("{}: {} bone weights for {} vertices", who, weights.size(), count);
  for (const Matrix4& m : bindposes)
    for (int c = 0; c < 4; ++c)
      for (int r = 0; r < 4; ++r)
        if (!std::isfinite(m[c][r])) return fmt::format("{}: a bind pose is not finite", who);
  for (size_t i = 0; i < weights.size(); ++i) {
    const BoneWeight& w = weights[i];
    const int bones[4] = {w.boneIndex0, w.boneIndex1, w.boneIndex2, w.boneIndex3};
    const float amounts[4] = {w.weight0, w.weight1, w.weight2, w.weight3};
    for (int k = 0; k < 4; ++k) {
      if (!std::isfinite(amounts[k])) return fmt::format("{}: a bone weight at {} is not finite", who, i);
      // An influence of weight 0 may carry any index, such as -1 in an unused slot. With 3 bind
      // poses, weight 0.5 on bone 3 is refused, because the last valid index is 2.
      if (amounts[k] != 0 && (bones[k] < 0 || static_cast<size_t>(bones[k]) >= bindposes.size()))
        return fmt::format("{}: bone {} at vertex {} has no bind pose ({} bind poses)", who, bones[k], i,
                           bindposes.size());
    }
  }
  return {};
}

}  // namespace

const ResourceKind& Mesh::Kind() {
  static const ResourceKind kind{
      "mesh", {".mesh"}, std::uint64_t{16} << 20, [](const std::string& path, std::string bytes) {
        std::shared_ptr<Mesh> mesh = Parse(bytes);
        // The name is set before Validate runs so that its messages tell which mesh is at fault.
        mesh->SetName(path);
        if (std::string error = mesh->Validate(); !error.empty()) throw std::runtime_error(error);
        return std::shared_ptr<const void>(std::shared_ptr<const Mesh>(std::move(mesh)));
      }};
  return kind;
}

std::shared_ptr<Mesh> Mesh::Parse(std::string_view json) {
  const nlohmann::json root = nlohmann::json::parse(json, nullptr, false, true);
  if (root.is_discarded() || !root.is_object()) throw std::runtime_error("not a JSON object");
  auto mesh = std::make_shared<Mesh>();
  mesh->SetVertices(ToVector3(ReadNumbers(root, "vertices", 3)));
  mesh->SetNormals(ToVector3(ReadNumbers(root, "normals", 3)));
  mesh->SetUV(ToVector2(ReadNumbers(root, "uv", 2)));
  mesh->SetUV2(ToVector2(ReadNumbers(root, "uv2", 2)));
  std::vector<int> triangles;
  if (root.contains("triangles")) {
    const nlohmann::json& list = root["triangles"];
    if (!list.is_array()) throw std::runtime_error("'triangles' must be a list of vertex indices");
    for (size_t i = 0; i < list.size(); ++i) {
      if (!list[i].is_number_integer()) throw std::runtime_error(fmt::format("'triangles'[{}] is not an index", i));
      const int64_t index = list[i].get<int64_t>();
      // An index beyond int reads as -1, so Validate reports it out of range.
      triangles.push_back(std::in_range<int>(index) ? static_cast<int>(index) : -1);
    }
  }
  mesh->SetTriangles(std::move(triangles));
  return mesh;
}

void Mesh::SetVertices(std::vector<Vector3> vertices) {
  vertices_ = std::move(vertices);
  RecalculateBounds();
}

void Mesh::RecalculateBounds() {
  // One NaN or infinity resets the bounds of the whole mesh. Comparisons with NaN are false, so
  // min and max would otherwise give results that depend on the order of the vertices.
  if (vertices_.empty() || !AllFinite(vertices_)) {
    bounds_ = {};
    return;
  }
  Vector3 lo = vertices_[0], hi = vertices_[0];
  for (const Vector3& v : vertices_) {
    lo = glm::min(lo, v);
    hi = glm::max(hi, v);
  }
  bounds_ = Bounds::FromMinMax(lo, hi);
}

// Adds each triangle's cross product to its three corners, then normalises the sums, so shared
// vertices are shaded smoothly. The order of the corners sets the side: (0,0,0), (1,0,0), (0,1,0)
// gives (0,0,1), and swapping the last two gives (0,0,-1).
void Mesh::RecalculateNormals() {
  std::vector<Vector3> sums(vertices_.size(), Vector3(0));
  const auto count = static_cast<int64_t>(vertices_.size());
  for (size_t t = 0; t + 2 < triangles_.size(); t += 3) {
    const int a = triangles_[t], b = triangles_[t + 1], c = triangles_[t + 2];
    // The mesh may not have been validated yet, so a triangle with a bad index is skipped before
    // it can reach outside the arrays.
    if (a < 0 || b < 0 || c < 0 || a >= count || b >= count || c >= count) continue;
    // The cross product's length is twice the area, which gives the weight.
    const Vector3 face = glm::cross(vertices_[b] - vertices_[a], vertices_[c] - vertices_[a]);
    sums[a] += face;
    sums[b] += face;
    sums[c] += face;
  }
  for (Vector3& n : sums) {
    const float length = glm::length(n);
    // A vertex in no triangle, or one whose faces cancel out, has a sum of length 0. Dividing by
    // that would give NaN, so it gets the up vector instead.
    n = length > 0 && std::isfinite(length) ? n / length : Vector3(0, 1, 0);
  }
  normals_ = std::move(sums);
}

// Stops at the first problem and returns it as text; an empty string means the mesh passed.
// Normals and both uv sets may be empty, but otherwise need one entry per vertex.
std::string Mesh::Validate() const {
  const std::string who = name_.empty() ? std::string("mesh") : fmt::format("mesh '{}'", name_);
  const size_t count = vertices_.size();
  if (!normals_.empty() && normals_.size() != count)
    return fmt::format("{}: {} normals for {} vertices", who, normals_.size(), count);
  if (!uv_.empty() && uv_.size() != count) return fmt::format("{}: {} uv for {} vertices", who, uv_.size(), count);
  if (!uv2_.empty() && uv2_.size() != count)
    return fmt::format("{}: {} uv2 for {} vertices", who, uv2_.size(), count);
  if (triangles_.size() % 3 != 0)
    return fmt::format("{}: {} triangle indices, not a multiple of 3", who, triangles_.size());
  for (size_t i = 0; i < triangles_.size(); ++i)
    if (triangles_[i] < 0 || static_cast<size_t>(triangles_[i]) >= count)
      return fmt::format("{}: triangle index {} at {} is out of range ({} vertices)", who, triangles_[i], i, count);
  // Parse already refuses numbers that are not finite, so this matters for values set from code.
  if (!AllFinite(vertices_) || !AllFinite(normals_) || !AllFinite(uv_) || !AllFinite(uv2_))
    return fmt::format("{}: a coordinate is not a finite number", who);
  return CheckSkin(who, boneWeights_, bindposes_, count);
}

}  // namespace engine
