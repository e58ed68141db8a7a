#pragma once
// A splat that grows in: stamped every frame for 0.15 s, each stamp larger
// than the last, ending with a full-size stamp; then its object goes.
#include <memory>

#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Texture.h"

class SplatAnimatedNode : public engine::Behaviour {
 public:
  using TexturePtr = std::shared_ptr<const engine::Texture>;
  static constexpr float animateTime = 0.15f;
  static constexpr const char* kTemplatePath = "Entities/Cache/SplatAnimatedNode";

  // A node at the scene root, shown with the values; none when its template
  // is missing.
  static SplatAnimatedNode* Create(const engine::RaycastHit& hit, const TexturePtr& splat, const TexturePtr& heightmap,
                                   const engine::Color& splatColor, float splatSize);
  // Stores the values and draws a new angle.
  void Show(const engine::RaycastHit& hit, const TexturePtr& splat, const TexturePtr& heightmap,
            const engine::Color& splatColor, float splatSize);

  void Update() override;

 private:
  engine::RaycastHit mRaycastHit;
  // The hit's collider, checked every frame: a hit holds it raw and the
  // painted object may be gone before the splat is done.
  engine::Ref<engine::Collider> mCollider;
  TexturePtr mSplat;
  TexturePtr mHeightmap;
  engine::Color mSplatColor{1, 1, 1, 1};
  float mSplatSize = 0;
  float mElapse = 0;
  float mAngle = 0;
};
