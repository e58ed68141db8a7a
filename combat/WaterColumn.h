#pragma once
// The continuous water stream of the water gun and the water turret: a
// skinned tube laid every frame along a stream of points that leave the
// nozzle at a fixed speed and fall once they are old enough, so the jet
// follows the muzzle near it and droops further out. The segments between
// the bones are line-cast; surfaces they touch show a pooled splash every
// frame, and at the attack rate entities take damage and surfaces paint.
//
// The object sits at the scene root and never moves; its bones (children)
// are placed in world space. Each frame costs one pass over the points and
// bones and at most one line cast per segment, and allocates nothing once
// the splash pool has grown to the most surface contacts of one frame.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/anim/ParticleSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Cadence.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/physics/RaycastHit.h"
#include "engine/render/Renderer.h"

class WaterColumn final : public engine::Behaviour {
 public:
  static constexpr const char* kBatteryPath = "Entities/Cache/WaterColumn";
  static constexpr const char* kGunPath = "Entities/Cache/WaterColumnGun";
  // Where unused splashes wait, out of sight.
  static constexpr engine::Vector3 kParkedPosition{100000, 0, 0};
  // The tube's rings and the vertices of each: at least a triangle, at most
  // 256 x 64 vertices and a line cast per ring a frame.
  static constexpr int32_t kMinSegments = 3;
  static constexpr int32_t kMostRings = 256;
  static constexpr int32_t kMostSides = 64;

  // The jet of the template at resPath, tinted and armed; none (logged) when
  // the template is missing.
  static WaterColumn* Create(const std::string& resPath, const engine::Color& color, float atkHz, int32_t atk,
                             const std::string& hitEffect);
  static WaterColumn* CreateForBattery(const engine::Color& color, float atkHz, int32_t atk,
                                       const std::string& hitEffect);
  static WaterColumn* CreateForGun(const engine::Color& color, float atkHz, int32_t atk,
                                   const std::string& hitEffect);

  // Tube shape, read when the component is created.
  int32_t columnarSegments = 32;  // rings, bones and stream points
  int32_t sectionSegments = 12;   // vertices per ring
  float sectionRadius = 0.1f;
  float segmentLength = 1;  // spacing of the bones along the stream
  float flareFactor = 0.1f;  // growth of the ring scale per bone from the fourth on
  // Stream.
  float speed = 32;
  float gravity = 50;
  float gravityTakeEffectDelay = 0.25f;  // age before a point starts to fall
  // Hits.
  int32_t atk = 0;
  float atkHz = 1;  // damage and paint ticks a second; none at 0 or below
  std::string hitEffect;  // splash effect name in the effect folder; empty: no splash
  engine::Color color{1, 1, 1, 1};
  int32_t mHitLayerMask = ~(1 << 9);  // everything but the hero

  // Follows the muzzle until Stop.
  void Shoot(engine::Transform* origin);
  // Starts the jet from off at origin; in every case the nozzle of the next
  // emitted point.
  void Shoot(const engine::Vector3& origin, const engine::Vector3& forward);
  // Hides the tube and every splash; nothing when the jet is off.
  void Stop();
  bool isShooting() const { return mIsShooting; }

  // The pooled splash at index, made when index is the pool's size; none
  // when no splash can be made.
  engine::ParticleSystem* GetEffectBuffer(int32_t index);

  engine::SkinnedMeshRenderer* skinnedMeshRenderer() const { return mSkinnedMeshRenderer.Get(); }
  const std::vector<engine::Ref<engine::Transform>>& bones() const { return mBones; }

  void Awake() override;
  void LateUpdate() override;

 private:
  void BuildTube();
  void AdvanceStream(float dt);
  void LayBones();
  void FindContacts();
  // Damages and paints what the stream meets, `ticks` times this frame.
  void HandleContacts(int ticks);
  void ParkSplashes(int32_t from);
  // False (logged once) when the rate can never tick.
  bool RateCanTick();

  engine::Ref<engine::SkinnedMeshRenderer> mSkinnedMeshRenderer;
  std::vector<engine::Ref<engine::Transform>> mBones;
  engine::Ref<engine::Transform> mOrigin;
  engine::Vector3 mLastShootOrigin{0, 0, 0};
  engine::Vector3 mLastShootForward{0, 0, 1};
  std::vector<engine::Vector3> mRefPoints;
  std::vector<engine::Vector3> mRefForwards;
  std::vector<float> mRefGravitys;
  std::vector<float> mRefLengthArray;
  std::vector<engine::Vector3> mBonePositions;  // this frame's, for the line casts
  bool mIsShooting = false;
  engine::Cadence mCadence;  // the damage ticks' rhythm
  std::vector<engine::RaycastHit> mRaycastHits;
  // An entry reads none when the effect could not be made or went away.
  std::vector<engine::Ref<engine::ParticleSystem>> mEffectBuffer;
  int32_t mBufferIndex = 0;
  bool mRateWarned = false;
};
