#pragma once
// Renderer components: what draws an object, as data that cameras render
// into textures (see Rasterizer) and game code reads and sets (visibility,
// materials, bones).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Bounds.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Material.h"
#include "engine/render/Mesh.h"

namespace engine {

// The base of every renderer; only its subclasses are added to objects.
class Renderer : public Behaviour {
 public:
  // In slot order, shared with every renderer that uses them; authored as
  // "materials", a list of material paths. A slot may be none.
  std::vector<std::shared_ptr<const Material>> sharedMaterials;
  int sortingOrder = 0;

  // The first slot's material; none without slots.
  std::shared_ptr<const Material> sharedMaterial() const;
  void SetSharedMaterial(std::shared_ptr<const Material> material);

  // This renderer's own copy of a slot's material, made from the shared one
  // at the first call and put in its slot, so that changes to it reach no
  // other renderer. Later calls give the same copy while the slot holds it.
  // None for an empty or missing slot.
  Material* material() { return MaterialInstance(0); }
  Material* MaterialInstance(size_t slot);

  // The world box around what it draws; empty at the object's position
  // when there is no mesh that validates.
  virtual Bounds bounds() const;

 protected:
  Renderer() = default;

 private:
  std::vector<std::shared_ptr<Material>> instances_;  // parallel to the slots; none until made
};

class MeshRenderer : public Renderer {};

// The mesh a mesh renderer on the same object draws.
class MeshFilter : public Component {
 public:
  std::shared_ptr<const Mesh> mesh;  // none: nothing to draw
};

// A renderer whose mesh follows a skeleton.
class SkinnedMeshRenderer : public Renderer {
 public:
  std::shared_ptr<const Mesh> sharedMesh;  // none: nothing to draw
  std::vector<Ref<Transform>> bones;  // in the mesh's bone order; an entry may be none
  Ref<Transform> rootBone;
  bool updateWhenOffscreen = false;

  // The mesh's vertices and normals in world space in the bones' current
  // pose: each vertex moved by its bones' world matrices times their bind
  // poses, blended by weight. Weight a bone lacks (none, or past the list)
  // holds its share where the renderer's own transform puts the vertex, as
  // does a mesh without bone weights. Empty without a mesh that validates.
  void BakeWorldPose(std::vector<Vector3>& positions, std::vector<Vector3>& normals) const;
  // Around the mesh in the bones' current pose.
  Bounds bounds() const override;
};

}  // namespace engine
