/*
 * Draws a growing splat by stamping the same hit repeatedly through SplatManager. Create makes the
 * node and calls Show to store the hit, textures, colour and size; Update then stamps until the
 * time is up and destroys the object. It also ends early if the painted collider goes.
 */
#include "combat/SplatAnimatedNode.h"

#include <algorithm>

#include "combat/SplatManager.h"
#include "engine/assets/Instantiate.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

SplatAnimatedNode* SplatAnimatedNode::Create(const engine::RaycastHit& hit, const TexturePtr& splat,
                                             const TexturePtr& heightmap, const engine::Color& splatColor,
                                             float splatSize) {
  engine::GameObject* object = engine::Instantiate(kTemplatePath);
  if (!object) return nullptr;
  auto* node = object->GetComponent<SplatAnimatedNode>();
  // The template may already carry the component; a second one would stamp the splat twice.
  if (!node) node = object->AddComponent<SplatAnimatedNode>();
  node->Show(hit, splat, heightmap, splatColor, splatSize);
  return node;
}

void SplatAnimatedNode::Show(const engine::RaycastHit& hit, const TexturePtr& splat, const TexturePtr& heightmap,
                             const engine::Color& splatColor, float splatSize) {
  mRaycastHit = hit;
  mCollider = hit.collider;
  mSplat = splat;
  mHeightmap = heightmap;
  mSplatColor = splatColor;
  mSplatSize = splatSize;
  // Drawn once per splat, so that the growing stamps share one orientation.
  mAngle = static_cast<float>(engine::Random::Range(0, 360));
}

void SplatAnimatedNode::Update() {
  // With no time passing (a time scale of 0) the same stamp would be made
  // again every frame; wait for time instead.
  const float dt = engine::Time::deltaTime();
  if (dt <= 0) return;
  if (!mCollider) {
    engine::Destroy(gameObject());
    return;
  }
  // Renews the raw pointer inside the hit from the reference just checked.
  mRaycastHit.collider = mCollider.Get();
  mElapse += dt;
  // With frames of 0.06 s the stamps have 0.4, 0.8 and then 1 times the full size, as 0.18 s is
  // clamped.
  const float t = std::clamp(mElapse / animateTime, 0.0f, 1.0f);
  SplatManager::instance().Draw(mRaycastHit, mSplat, mHeightmap, mSplatColor, t * mSplatSize, mAngle);
  // Past the limit t was already 1, so the last stamp was full size.
  if (mElapse > animateTime) engine::Destroy(gameObject());
}

ENGINE_REGISTER_CLASS(SplatAnimatedNode, engine::Behaviour) {}
