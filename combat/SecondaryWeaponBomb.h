#pragma once
// The mortar: while a finger is held it aims its top at the aim point, with
// a higher lob for farther points, and launches a bomb at every attack
// period. Each bomb slides out of the barrel, flies under physics and blows
// up on its first contact or when its 3 s fuse runs out, painting the
// surface and damaging everything within its range.
#include <cstdint>

#include "combat/SecondaryWeapon.h"
#include "engine/core/Cadence.h"
#include "engine/core/GameObject.h"
#include "engine/physics/Collision.h"

class SecondaryWeaponBomb : public SecondaryWeapon {
 public:
  // One bomb in flight.
  class SecondaryWeaponBombObject : public engine::Behaviour {
   public:
    // The bomb model's template: the engine copies templates, not live
    // objects, so each bomb is a fresh instance of what "top" holds.
    static constexpr const char* kBombPath = "Entities/Weapon/MortarBomb";

    // A copy of the bomb model obj, shown, under obj's parent at its origin,
    // on its way out of the barrel.
    static SecondaryWeaponBombObject* Create(engine::GameObject* obj, int32_t atk, float damageRange,
                                             const engine::Color& color, const engine::Vector3& targetPoint);

    engine::Color color{1, 1, 1, 1};
    engine::Vector3 targetPoint{0, 0, 0};
    int32_t atk = 0;
    float damageRange = 0;
    engine::Vector3 mVelocity{0, 0, 0};
    engine::Vector3 mLastPos{0, 0, 0};
    bool mIsDestroyed = false;
    engine::Ref<engine::Transform> mTrailEffect;

    void Update() override;
    void OnCollisionEnter(const engine::Collision& collision) override;
    // The blast, facing along normal; once.
    void ExcuteBomb(const engine::Vector3& normal);

   private:
    void Launch();
    void Release(float speed);
  };

  engine::Ref<engine::Transform> mBarrel;
  engine::Ref<engine::Transform> mTop;
  engine::Ref<engine::GameObject> mBomb;
  engine::Cadence mCadence;  // the shots' rhythm

  void Init(engine::Transform* followTarget) override;
  void OnManualAttackingUpdate(LiteFSMState& state) override;

 private:
  void Aim(float dt);
  void Fire();
};
