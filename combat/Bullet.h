#pragma once
// The ray-cast projectile every gun fires: it flies straight (or falls under
// gravity when launched with a velocity), finds its hit by casting a ray
// over the distance it travels each frame, so it never passes through thin
// geometry, damages the entity it meets or paints the surface, may damage
// everything around the hit, and ends there or after 50 units.
#include <cstdint>
#include <string>

#include "combat/Entity.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/LiveBound.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/RaycastHit.h"
#include "engine/physics/Rigidbody.h"

namespace engine {
class Collider;
}

class Bullet : public engine::Behaviour {
 public:
  static constexpr const char* kDefaultPath = "Entities/Cache/bullet";
  // How far a bullet flies before it ends.
  static constexpr float kRange = 50;
  // The most bullets alive at once over the whole level.
  static constexpr size_t kMostAlive = 1000;

  // What a bullet fired from the layer hits: everything but that layer and the bombs'.
  static int32_t HitMask(int attackerLayer);
  // What the hero's side fires: its companion's and its turrets' bullets.
  static int32_t HeroHitMask();
  // Whether a bullet of the mask can meet the collider: one in the world, no
  // trigger, on a layer of the mask.
  static bool Meets(const engine::Collider& body, int32_t mask);
  // Whether the object or one below it carries a collider a bullet of the mask meets.
  static bool MeetsAny(const engine::GameObject& object, int32_t mask);

  // The bullet of a fresh copy of the template, at the scene root; none
  // (logged) when the template is missing or carries no bullet, and none
  // (warned of once) while kMostAlive live.
  static Bullet* Create();
  static Bullet* Create(const std::string& bulletResPath);

  float speed = 100;  // units per second, straight flight only
  std::string hitFloorEffect = "splash_hit";
  std::string bombEffect;  // played at every hit when set, scaled by the damage range
  bool needHitSoundEffect = true;
  float damageRange = 0;  // radius of area damage around the hit; 0: none
  bool scaleRotateAnimated = true;  // the flight look; read by Shoot

  float mMoveDistance = 0;
  engine::RaycastHit mHitInfo;
  int32_t mHitLayerMask = -1;
  engine::Ref<engine::Rigidbody> mRigidbody;     // ballistic flight only
  engine::Ref<engine::ParticleSystem> mFlyEffect;  // the trail, or none

  int32_t atk() const { return mAtk; }
  void SetAtk(int32_t value) { mAtk = value; }
  Entity* attacker() const { return mAttacker.Get(); }
  void SetAttacker(Entity* value) { mAttacker = value; }
  const engine::Color& color() const { return mColor; }
  void SetColor(const engine::Color& value) { mColor = value; }

  // The hit mask is HitMask of the attacker's layer (everything but the bombs' without one).
  void Init(int32_t atk, const engine::Color& color, Entity* attacker);
  void Shoot(const engine::Vector3& origin, const engine::Vector3& direction, int32_t atk, const engine::Color& color,
             Entity* attacker, const std::string& flyEffect, float directionOffsetScale);
  void ShootByPhysics(const engine::Vector3& origin, const engine::Vector3& velocity, int32_t atk,
                      const engine::Color& color, Entity* attacker);

  void Update() override;

  // Every hit that harms what it meets (an attack above 0 on an entity) or
  // paints where it lands.
  static engine::Event<Bullet*> onTookEffect;

 private:
  void Hit();
  // The entities the area damage reached.
  int DamageAround(const Entity* hitDirectly);
  void End();
  void Pulse();

  int32_t mAtk = 1;
  engine::Ref<Entity> mAttacker;
  engine::Color mColor{1, 1, 1, 1};
  engine::LiveBound::Slot mAlive;
  static bool sStillReported;
  static const bool kResetRegistered;
};
