#pragma once
// The second, smaller weapon floating beside the hero: it idles until the
// first touch of the level, then stays in one of two attacking states, manual
// while a finger is held and automatic otherwise. Its kinds decide what each
// state does.
#include <cstdint>
#include <utility>

#include "combat/TargetFollowing.h"
#include "data/AttributeSet.h"
#include "data/tables/SecondaryWeaponTemplate.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "shell/LiteFSM.h"

class SecondaryWeapon : public engine::Behaviour {
 public:
  // A copy of template.prefabPath at the scene root with the kind its type
  // names; none (logged once) for a type no kind exists for or a missing
  // template. The attribute set must outlive the weapon.
  static SecondaryWeapon* Create(const SecondaryWeaponTemplate::Ptr& template_, const AttributeSet* attributeSet,
                                 const engine::Color& color, engine::Transform* followTarget);
  // Every shot a kind fires (a bullet, a bomb).
  static engine::Event<SecondaryWeapon*> onShot;

  engine::Vector3 targetPoint{0, 0, 0};  // written every frame by the scene

  const SecondaryWeaponTemplate::Ptr& template_() const { return mTemplate; }
  void SetTemplate(SecondaryWeaponTemplate::Ptr value) { mTemplate = std::move(value); }
  const AttributeSet* attributeSet() const { return mAttributeSet; }
  void SetAttributeSet(const AttributeSet* value) { mAttributeSet = value; }
  TargetFollowing* targetFollowing() const { return mTargetFollowing.Get(); }
  void SetTargetFollowing(TargetFollowing* value) { mTargetFollowing = value; }
  const engine::Color& color() const { return mColor; }
  void SetColor(const engine::Color& value) { mColor = value; }
  LiteFSM& fsm() { return mFsm; }

  virtual void Init(engine::Transform* followTarget);
  void Update() override;

  void StartManualAttack();
  void StopManualAttack();

  virtual void OnManualAttackingEnter(LiteFSMState&) {}
  virtual void OnManualAttackingUpdate(LiteFSMState&) {}
  virtual void OnManualAttackingExit(LiteFSMState&) {}
  virtual void OnAutoAttackingEnter(LiteFSMState&) {}
  virtual void OnAutoAttackingUpdate(LiteFSMState&) {}
  virtual void OnAutoAttackingExit(LiteFSMState&) {}
  virtual void OnIdleEnter(LiteFSMState&) {}
  virtual void OnIdleUpdate(LiteFSMState&) {}
  virtual void OnIdleExit(LiteFSMState&) {}

 protected:
  SecondaryWeapon() = default;

  // The attribute's value; 0 (logged once) when the set has no such slot.
  float Attribute(AttributeType type) const;
  // 1 / attack rate; 0 (logged once) when the rate is 0 or below, and then
  // the kind fires nothing.
  float AttackPeriod() const;

 private:
  SecondaryWeaponTemplate::Ptr mTemplate;
  const AttributeSet* mAttributeSet = nullptr;
  engine::Ref<TargetFollowing> mTargetFollowing;
  engine::Color mColor{1, 1, 1, 1};
  LiteFSM mFsm;

  static bool sKindReported;
  static bool sSlotReported;
  static bool sRateReported;
  static const bool kResetRegistered;
};
