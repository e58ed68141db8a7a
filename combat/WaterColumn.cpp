/*
 * Simulates a water jet as a queue of moving points and bends a skinned tube along it. Awake sizes
 * the arrays and builds the mesh and bones once; Shoot and Stop only switch the jet and set its
 * nozzle. While it is on, LateUpdate moves the points, lays the bones on them, casts lines between
 * the bones and handles the hits, in that order, because each step reads what the one before it
 * wrote. Splashes follow the contacts every frame, while damage, paint and hit sounds wait for a
 * tick of the cadence.
 */
#include "combat/WaterColumn.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <memory>

#include "combat/Entity.h"
#include "combat/SplatManager.h"
#include "data/GameManager.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "engine/render/Mesh.h"
#include "shell/TovUtils.h"

using engine::Transform;
using engine::Vector3;

namespace {

constexpr float kSplatSize = 0.15f;
constexpr const char* kEntityHitSound = "1025";
constexpr const char* kSurfaceHitSound = "1026";

// Bones 0 to 2 swell the nozzle end in; from the fourth bone on the tube flares.
float BoneScale(int32_t i, float flareFactor) {
  // The sine gives 0.5, about 0.85 and 1 for bones 0, 1 and 2. Bone 3 is again 1, so the two parts
  // join without a step; with a flareFactor of 0.1, bone 4 is 1.1 and bone 31 is 3.8.
  if (i < 3) return 0.5f + 0.5f * std::sin(static_cast<float>(i) * glm::pi<float>() / 4);
  return 1 + static_cast<float>(i - 3) * flareFactor;
}

}  // namespace

WaterColumn* WaterColumn::Create(const std::string& resPath, const engine::Color& color, float atkHz, int32_t atk,
                                 const std::string& hitEffect) {
  engine::GameObject* object = TovUtils::Instantiate(resPath);
  if (!object) return nullptr;
  auto* column = object->GetComponent<WaterColumn>();
  // A template can carry the component with its own tube shape; one without it gets the defaults
  // of the members.
  if (!column) column = object->AddComponent<WaterColumn>();
  if (engine::Material* material = column->skinnedMeshRenderer()->material()) material->SetColor("_Color", color);
  column->atk = atk;
  column->atkHz = atkHz;
  column->hitEffect = hitEffect;
  column->color = color;
  return column;
}

WaterColumn* WaterColumn::CreateForBattery(const engine::Color& color, float atkHz, int32_t atk,
                                           const std::string& hitEffect) {
  return Create(kBatteryPath, color, atkHz, atk, hitEffect);
}

WaterColumn* WaterColumn::CreateForGun(const engine::Color& color, float atkHz, int32_t atk,
                                       const std::string& hitEffect) {
  return Create(kGunPath, color, atkHz, atk, hitEffect);
}

// Sizes every per-point array once, so the count of segments must not change afterwards: the frame
// steps index these arrays together and rely on matching sizes.
void WaterColumn::Awake() {
  mSkinnedMeshRenderer = GetComponent<engine::SkinnedMeshRenderer>();
  if (!mSkinnedMeshRenderer) {
    engine::Log::Error("water jet '{}' has no skinned mesh renderer; it gets a plain one", gameObject()->name());
    mSkinnedMeshRenderer = gameObject()->AddComponent<engine::SkinnedMeshRenderer>();
  }
  const auto count = static_cast<size_t>(columnarSegments);
  mRefPoints.assign(count, Vector3(0));
  mRefForwards.assign(count, Vector3(0));
  mRefGravitys.assign(count, 0);
  // Lengths lie between neighbouring points, so there is one fewer: 32 points have 31. The same
  // count bounds the line casts, so the reserve below covers the hits of any frame.
  mRefLengthArray.assign(count - 1, 0);
  mBonePositions.assign(count, Vector3(0));
  mRaycastHits.reserve(count - 1);
  BuildTube();
}

// Makes a straight tube one unit long along z, with one bone at the centre of each ring. Vertices
// are stored ring by ring, so vertex j of ring i has the index i * sides + j, which the triangles
// depend on.
void WaterColumn::BuildTube() {
  const int32_t rings = columnarSegments;
  const int32_t sides = sectionSegments;
  std::vector<Vector3> vertices;
  std::vector<engine::Vector2> uv;
  std::vector<engine::BoneWeight> weights;
  std::vector<int> triangles;
  std::vector<engine::Matrix4> bindposes;
  vertices.reserve(static_cast<size_t>(rings) * sides);
  uv.reserve(vertices.capacity());
  weights.reserve(vertices.capacity());
  triangles.reserve(static_cast<size_t>(rings - 1) * sides * 6);
  for (int32_t i = 0; i < rings; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rings - 1);
    for (int32_t j = 0; j < sides; ++j) {
      const float a = static_cast<float>(j) * 2 * glm::pi<float>() / static_cast<float>(sides);
      vertices.emplace_back(std::cos(a) * sectionRadius, std::sin(a) * sectionRadius, t);
      // u runs 0 to 1 and back once around the ring, so the seam matches.
      uv.emplace_back(1 - std::abs(a / glm::pi<float>() - 1), t);
      // Each ring hangs on its own bone alone, so moving, turning or scaling that bone carries the
      // whole ring rigidly, and the tube bends only between rings.
      engine::BoneWeight weight;
      weight.boneIndex0 = i;
      weight.weight0 = 1;
      weights.push_back(weight);
    }
  }
  for (int32_t i = 0; i + 1 < rings; ++i) {
    const int base = i * sides;
    for (int32_t j = 0; j < sides; ++j) {
      // Wraps the last side back to the first vertex of the ring. With 12 sides, i = 1 and j = 11,
      // k is 0 and the two triangles are 23, 12, 24 and 23, 24, 35.
      const int k = (j + 1) % sides;
      triangles.insert(triangles.end(), {base + j, base + k, base + k + sides});
      triangles.insert(triangles.end(), {base + j, base + k + sides, base + j + sides});
    }
  }

  Transform* self = transform();
  mBones.clear();
  for (int32_t i = 0; i < rings; ++i) {
    const float t = static_cast<float>(i) / static_cast<float>(rings - 1);
    engine::GameObject* bone =
        TovUtils::CreateGameObject("bone", self, {0, 0, t}, engine::IdentityRotation(), Vector3(1));
    mBones.emplace_back(bone->transform());
    // Takes a vertex from the tube's space into the bone's space at rest. Bone and ring share the
    // same z, so the ring lies at local z 0 and a later bone scale changes only its radius.
    bindposes.push_back(bone->transform()->worldToLocalMatrix() * self->localToWorldMatrix());
  }
  // Scaled after binding, so the scale shapes the tube instead of cancelling out.
  for (int32_t i = 0; i < rings; ++i) mBones[static_cast<size_t>(i)]->SetLocalScale(Vector3(BoneScale(i, flareFactor)));

  auto mesh = std::make_shared<engine::Mesh>();
  mesh->SetName(gameObject()->name());
  mesh->SetVertices(std::move(vertices));
  mesh->SetUV(std::move(uv));
  mesh->SetTriangles(std::move(triangles));
  mesh->SetBoneWeights(std::move(weights));
  mesh->SetBindposes(std::move(bindposes));
  mesh->RecalculateNormals();

  engine::SkinnedMeshRenderer* renderer = mSkinnedMeshRenderer.Get();
  renderer->sharedMesh = std::move(mesh);
  renderer->bones = mBones;
  // The rest mesh is one unit long, while the bones travel far from this object, so bounds taken
  // from the rest pose would not cover the jet.
  renderer->updateWhenOffscreen = true;
  renderer->SetEnabled(false);
}

void WaterColumn::Shoot(Transform* origin) {
  if (!origin) return;
  // Kept so that LateUpdate can read the muzzle again each frame; the call below covers the time
  // until then.
  mOrigin = origin;
  Shoot(origin->position(), origin->forward());
}

void WaterColumn::Shoot(const Vector3& origin, const Vector3& forward) {
  // Only a start from off gathers all points at the nozzle, which lets the tube grow out of it
  // rather than stretch from where the last jet ended. On a running jet the points in flight keep
  // their course, and just the next emitted point uses the new values.
  if (!mIsShooting) {
    std::fill(mRefPoints.begin(), mRefPoints.end(), origin);
    std::fill(mRefForwards.begin(), mRefForwards.end(), forward);
    mIsShooting = true;
    if (engine::SkinnedMeshRenderer* renderer = mSkinnedMeshRenderer.Get()) renderer->SetEnabled(true);
  }
  mLastShootOrigin = origin;
  mLastShootForward = forward;
}

void WaterColumn::Stop() {
  if (!mIsShooting) return;
  mOrigin = nullptr;
  mIsShooting = false;
  if (engine::SkinnedMeshRenderer* renderer = mSkinnedMeshRenderer.Get()) renderer->SetEnabled(false);
  ParkSplashes(0);
}

// The pool grows by one entry at a time, so callers must ask for indices in rising order without
// gaps, as HandleContacts does; an index beyond the pool's size returns null.
engine::ParticleSystem* WaterColumn::GetEffectBuffer(int32_t index) {
  if (index < 0 || static_cast<size_t>(index) > mEffectBuffer.size()) return nullptr;
  if (static_cast<size_t>(index) == mEffectBuffer.size()) {
    engine::ParticleSystem* splash = nullptr;
    if (!hitEffect.empty()) {
      if (Transform* effect = GameManager::PlayQEXEffect(hitEffect, color, transform(), 0)) {
        splash = effect->GetComponentInChildren<engine::ParticleSystem>();
        if (splash) {
          // The effect may be a one-shot made for bullets; pooled, it plays on
          // and is never removed by its own end.
          splash->loop = true;
          splash->stopAction = engine::ParticleSystemStopAction::None;
          splash->Play();
        } else {
          engine::Log::Error("splash effect '{}' has no particle system", hitEffect);
          engine::Destroy(effect->gameObject());
        }
      }
    }
    // A failed splash is stored as an empty entry too, so the effect is not tried again, or its
    // error logged again, on every frame.
    mEffectBuffer.emplace_back(splash);
  }
  return mEffectBuffer[static_cast<size_t>(index)].Get();
}

void WaterColumn::LateUpdate() {
  const float dt = engine::Time::deltaTime();
  // Comes before the early return, so the cadence is also passed the frames in which the jet is
  // off.
  mCadence.Pass(dt);
  // While time stands still (paused) the stream would still shift one point
  // a frame and shrink into the nozzle; hold it as it is instead.
  if (!mIsShooting || dt <= 0) return;
  if (Transform* origin = mOrigin.Get()) {
    mLastShootOrigin = origin->position();
    mLastShootForward = origin->forward();
  }
  AdvanceStream(dt);
  LayBones();
  FindContacts();
  // RateCanTick is asked before the division, so a rate of 0 never reaches 1 / atkHz. It is asked
  // only when a tick is due, and without one the contacts still move their splashes.
  HandleContacts(mCadence.untilNext() < 0 && RateCanTick() ? mCadence.Take(1 / atkHz) : 0);
}

void WaterColumn::AdvanceStream(float dt) {
  const float step = speed * dt;
  for (size_t k = 0; k < mRefPoints.size(); ++k) {
    // Holds the point's age in seconds, not a force. The fall speed grows with the age past the
    // delay: at age 0.35 with a delay of 0.25, gravity 50 and a frame of 0.02 seconds, the point
    // drops 0.1 * 0.02 * 50 = 0.1 units.
    mRefGravitys[k] += dt;
    const float fall = std::max(mRefGravitys[k] - gravityTakeEffectDelay, 0.0f) * dt * gravity;
    mRefPoints[k] += mRefForwards[k] * step + Vector3(0, -1, 0) * fall;
  }
  // One point is emitted at the nozzle and the oldest dropped every frame.
  for (size_t k = mRefPoints.size() - 1; k > 0; --k) {
    mRefPoints[k] = mRefPoints[k - 1];
    mRefForwards[k] = mRefForwards[k - 1];
    mRefGravitys[k] = mRefGravitys[k - 1];
  }
  mRefPoints[0] = mLastShootOrigin;
  mRefForwards[0] = mLastShootForward;
  mRefGravitys[0] = 0;
  // Measured after the shift, so the lengths match the points that LayBones walks. At speed 32 and
  // 60 frames a second the points lie about 0.53 apart, and 32 of them reach about 16.5 units.
  for (size_t k = 0; k < mRefLengthArray.size(); ++k)
    mRefLengthArray[k] = glm::distance(mRefPoints[k], mRefPoints[k + 1]);
}

void WaterColumn::LayBones() {
  // Bones at equal arc lengths along the stream; past its end they wait on
  // the last one placed.
  size_t segment = 0;
  float segmentStart = 0;
  Vector3 last = mRefPoints[0];
  for (size_t k = 0; k < mBonePositions.size(); ++k) {
    const float along = static_cast<float>(k) * segmentLength;
    while (segment < mRefLengthArray.size() && segmentStart + mRefLengthArray[segment] < along)
      segmentStart += mRefLengthArray[segment++];
    if (segment < mRefLengthArray.size()) {
      const float length = mRefLengthArray[segment];
      // With segments of 0.533 and a bone wanted at 1, the loop skips the first segment and t is
      // (1 - 0.533) / 0.533, about 0.875 of the second. A zero length, as when points coincide,
      // takes t = 0 instead of dividing by it.
      const float t = length > 0 ? engine::Clamp01((along - segmentStart) / length) : 0;
      last = glm::mix(mRefPoints[segment], mRefPoints[segment + 1], t);
    }
    mBonePositions[k] = last;
  }
  for (size_t k = 0; k < mBones.size(); ++k)
    if (Transform* bone = mBones[k].Get()) bone->SetPosition(mBonePositions[k]);
  for (size_t k = 0; k + 1 < mBones.size(); ++k) {
    const Vector3 toNext = mBonePositions[k + 1] - mBonePositions[k];
    // Bones on the same spot give no direction to look in, so such a bone keeps its previous
    // rotation.
    if (toNext == Vector3(0)) continue;
    if (Transform* bone = mBones[k].Get()) bone->SetRotation(engine::LookRotation(toNext));
  }
  // The last bone has no next one to face and takes the rotation of the bone before it. This needs
  // at least two bones, which the registered minimum of 3 segments provides.
  Transform* lastBone = mBones.back().Get();
  Transform* beforeLast = mBones[mBones.size() - 2].Get();
  if (lastBone && beforeLast) lastBone->SetRotation(beforeLast->rotation());
}

// Keeps at most one hit per segment, ordered from the nozzle outwards. A hit does not end the
// search, so one frame can hold several contacts, even with the same entity.
void WaterColumn::FindContacts() {
  mRaycastHits.clear();
  for (size_t k = 0; k + 1 < mBonePositions.size(); ++k) {
    if (mBonePositions[k] == mBonePositions[k + 1]) continue;
    engine::RaycastHit hit;
    if (engine::Physics::Linecast(mBonePositions[k], mBonePositions[k + 1], hit, mHitLayerMask))
      mRaycastHits.push_back(hit);
  }
}

void WaterColumn::HandleContacts(int ticks) {
  bool entitySounded = false;
  bool surfaceSounded = false;
  mBufferIndex = 0;
  for (const engine::RaycastHit& hit : mRaycastHits) {
    Entity* entity = hit.collider->gameObject()->GetComponentInParent<Entity>();
    if (!entity) {
      if (engine::ParticleSystem* splash = GetEffectBuffer(mBufferIndex)) {
        splash->transform()->SetPosition(hit.point);
        splash->transform()->SetRotation(engine::LookRotation(hit.normal));
      }
      // Counts surface contacts even when no splash could be made, so the indices stay without
      // gaps and the final count tells ParkSplashes where the unused entries begin.
      ++mBufferIndex;
    }
    if (ticks == 0) continue;
    if (entity) {
      // Damage is dealt per contact and per tick: an entity met by two segments in a frame with 2
      // ticks gets four BeAttack calls. Its hit effect, like the paint on surfaces, comes once per
      // contact whatever the tick count.
      for (int i = 0; i < ticks; ++i) entity->BeAttack(atk);
      entity->PlayBulletHitEffect(hit);
      // The flags let one sound of each kind through per frame, at the contact nearest the nozzle
      // along the stream.
      if (!entitySounded) GameManager::PlayEffect3D(kEntityHitSound, hit.point);
      entitySounded = true;
    } else {
      SplatManager::instance().Draw(hit, color, kSplatSize, true);
      if (!surfaceSounded) GameManager::PlayEffect3D(kSurfaceHitSound, hit.point);
      surfaceSounded = true;
    }
  }
  ParkSplashes(mBufferIndex);
}

void WaterColumn::ParkSplashes(int32_t from) {
  // Spare splashes are moved away rather than stopped or destroyed, so the next contact only has
  // to set a position and a rotation.
  for (size_t i = static_cast<size_t>(from); i < mEffectBuffer.size(); ++i)
    if (engine::ParticleSystem* splash = mEffectBuffer[i].Get()) splash->transform()->SetPosition(kParkedPosition);
}

bool WaterColumn::RateCanTick() {
  if (atkHz > 0) return true;
  // The flag belongs to the component, so each jet with such a rate warns once.
  if (!mRateWarned)
    engine::Log::Warning("water jet '{}' has an attack rate of {}: it deals no damage and paints nothing",
                         gameObject()->name(), atkHz);
  mRateWarned = true;
  return false;
}

// The triples give the lowest, highest and default value, and the defaults repeat those in the
// header. Create assigns atk and atkHz directly, so RateCanTick still checks the rate.
ENGINE_REGISTER_CLASS(WaterColumn, engine::Behaviour) {
  c.Field("columnarSegments", &WaterColumn::columnarSegments, {WaterColumn::kMinSegments, WaterColumn::kMostRings, 32});
  c.Field("sectionSegments", &WaterColumn::sectionSegments, {WaterColumn::kMinSegments, WaterColumn::kMostSides, 12});
  c.Field("sectionRadius", &WaterColumn::sectionRadius, {0.01f, 5, 0.1f});
  c.Field("segmentLength", &WaterColumn::segmentLength, {0.01f, 10, 1});
  c.Field("flareFactor", &WaterColumn::flareFactor, {0, 1, 0.1f});
  // A stream that never leaves the nozzle would reach nothing.
  c.Field("speed", &WaterColumn::speed, {1, 1000, 32});
  c.Field("gravity", &WaterColumn::gravity, {0, 1000, 50});
  c.Field("gravityTakeEffectDelay", &WaterColumn::gravityTakeEffectDelay, {0, 60, 0.25f});
  c.Field("atk", &WaterColumn::atk, {0, 100000, 0});
  // Ticks once a frame at most.
  c.Field("atkHz", &WaterColumn::atkHz, {0.1f, 60, 1});
  c.Field("hitEffect", &WaterColumn::hitEffect);
  c.Field("color", &WaterColumn::color);
  c.Field("mHitLayerMask", &WaterColumn::mHitLayerMask,
          {std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max(), ~(1 << 9)});
}
