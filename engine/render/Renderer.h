#pragma once
// Renderer components: what draws an object, as data. Nothing is drawn on a
// screen; game code reads and sets these (visibility, materials, bones).
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Mesh.h"

namespace engine {

// The base of every renderer; only its subclasses are added to objects.
class Renderer : public Behaviour {
 public:
  // Material names in slot order, until materials exist as resources.
  std::vector<std::string> materials;
  int sortingOrder = 0;

 protected:
  Renderer() = default;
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
  std::vector<Ref<Transform>> bones;  // in the mesh's bone order; an entry may be none
  Ref<Transform> rootBone;
  bool updateWhenOffscreen = false;
};

}  // namespace engine
