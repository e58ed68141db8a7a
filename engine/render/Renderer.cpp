/*
 * Gives renderers their per-object materials, their world boxes and, for skinned meshes, their
 * posed vertices. Both kinds of bounds end in AroundPoints: a plain renderer passes the eight
 * moved corners of its mesh's box, a skinned one each vertex from BakeWorldPose. Material copies
 * live both in the slot and in instances_, and comparing the two tells whether a slot was changed
 * since. The registrations at the end name the fields that are exposed by class.
 */
#include "engine/render/Renderer.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"

namespace engine {

std::shared_ptr<const Material> Renderer::sharedMaterial() const {
  return sharedMaterials.empty() ? nullptr : sharedMaterials.front();
}

void Renderer::SetSharedMaterial(std::shared_ptr<const Material> material) {
  if (sharedMaterials.empty())
    sharedMaterials.push_back(std::move(material));
  else
    sharedMaterials.front() = std::move(material);
}

Material* Renderer::MaterialInstance(size_t slot) {
  if (slot >= sharedMaterials.size() || !sharedMaterials[slot]) return nullptr;
  // Only ever grown, so copies made for other slots survive when slots are added.
  if (instances_.size() < sharedMaterials.size()) instances_.resize(sharedMaterials.size());
  std::shared_ptr<Material>& instance = instances_[slot];
  // A slot set anew since the copy was made gets a copy of its new material.
  if (!instance || instance != sharedMaterials[slot]) {
    instance = std::make_shared<Material>(*sharedMaterials[slot]);
    // The slot and instances_ now share the copy, so the next call finds them equal and makes no
    // new one. The returned pointer is not an owner: it can dangle once the slot is set anew and
    // this is called again.
    sharedMaterials[slot] = instance;
  }
  return instance.get();
}

namespace {

Bounds AroundPoints(const std::vector<Vector3>& points, const Vector3& fallback) {
  // No points give a box of zero size at the fallback, as front() needs at least one.
  if (points.empty()) return {fallback, Vector3(0)};
  Vector3 min = points.front(), max = points.front();
  for (const Vector3& p : points) {
    min = glm::min(min, p);
    max = glm::max(max, p);
  }
  return Bounds::FromMinMax(min, max);
}

}  // namespace

Bounds Renderer::bounds() const {
  const auto* filter = GetComponent<MeshFilter>();
  const Vector3 position = transform()->position();
  if (!filter || !filter->mesh || !filter->mesh->Validate().empty() || filter->mesh->vertices().empty())
    return {position, Vector3(0)};
  // The corners of the mesh's own box, taken to world space.
  const Bounds local = filter->mesh->bounds();
  const Matrix4 world = transform()->localToWorldMatrix();
  std::vector<Vector3> corners;
  // The low three bits of i choose the side on x, y and z: i = 5 (binary 101) gives (1, -1, 1).
  // All eight are needed because a rotation can make any corner the outermost.
  for (int i = 0; i < 8; ++i) {
    const Vector3 sign((i & 1) ? 1 : -1, (i & 2) ? 1 : -1, (i & 4) ? 1 : -1);
    corners.push_back(Vector3(world * Vector4(local.center + local.extents * sign, 1)));
  }
  return AroundPoints(corners, position);
}

Bounds SkinnedMeshRenderer::bounds() const {
  // Bakes the whole mesh on each call, so the cost grows with the vertex count; the normals are
  // not used.
  std::vector<Vector3> positions, normals;
  BakeWorldPose(positions, normals);
  return AroundPoints(positions, transform()->position());
}

void SkinnedMeshRenderer::BakeWorldPose(std::vector<Vector3>& positions, std::vector<Vector3>& normals) const {
  positions.clear();
  normals.clear();
  // The outputs are already cleared, so a caller's old pose does not linger when there is no
  // usable mesh.
  if (!sharedMesh || !sharedMesh->Validate().empty()) return;
  const Mesh& mesh = *sharedMesh;
  const Matrix4 own = transform()->localToWorldMatrix();
  // Each bone's skinning matrix, or the renderer's own for a missing bone.
  std::vector<Matrix4> skin(mesh.bindposes().size(), own);
  for (size_t b = 0; b < skin.size() && b < bones.size(); ++b)
    if (const Transform* bone = bones[b].Get()) skin[b] = bone->localToWorldMatrix() * mesh.bindposes()[b];
  const std::vector<Vector3>& vertices = mesh.vertices();
  const bool hasNormals = !mesh.normals().empty();
  positions.reserve(vertices.size());
  if (hasNormals) normals.reserve(vertices.size());
  for (size_t i = 0; i < vertices.size(); ++i) {
    Matrix4 m = own;
    if (!mesh.boneWeights().empty()) {
      const BoneWeight& w = mesh.boneWeights()[i];
      const std::pair<int, float> parts[4] = {
          {w.boneIndex0, w.weight0}, {w.boneIndex1, w.weight1}, {w.boneIndex2, w.weight2}, {w.boneIndex3, w.weight3}};
      // The blend starts from zero and sums matrix times weight. Weights 0.5 and 0.25 total 0.75,
      // so the renderer's own matrix supplies the other 0.25.
      m = Matrix4(0);
      float total = 0;
      for (const auto& [bone, weight] : parts) {
        // An unused part is skipped before its bone index is looked up.
        if (weight == 0) continue;
        m += skin[static_cast<size_t>(bone)] * weight;
        total += weight;
      }
      // Weights that do not add up to 1 leave the rest at rest.
      if (total != 1) m += own * (1 - total);
    }
    positions.push_back(Vector3(m * Vector4(vertices[i], 1)));
    // The inverse transpose keeps normals perpendicular under uneven scale: scaling x by 2 turns
    // (1, 1, 0) into (0.5, 1, 0). The result is not normalized.
    if (hasNormals) normals.push_back(glm::transpose(glm::inverse(glm::mat3(m))) * mesh.normals()[i]);
  }
}

ENGINE_REGISTER_CLASS(Renderer, Behaviour) {
  c.Field("materials", &Renderer::sharedMaterials);
  c.Field("sortingOrder", &Renderer::sortingOrder, {-32768, 32767});
}
ENGINE_REGISTER_CLASS(MeshRenderer, Renderer) {}
ENGINE_REGISTER_CLASS(MeshFilter, Component) { c.Field("mesh", &MeshFilter::mesh); }
ENGINE_REGISTER_CLASS(SkinnedMeshRenderer, Renderer) {
  c.Field("sharedMesh", &SkinnedMeshRenderer::sharedMesh);
  c.Field("updateWhenOffscreen", &SkinnedMeshRenderer::updateWhenOffscreen);
}

}  // namespace engine
