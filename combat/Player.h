#pragma once
// The base of the hero on foot and of the mecha; exactly one of them is the
// current hero, which monsters attack and the camera follows. It runs a
// small melee AI that guards a point and chases the nearest monster in
// range, seats the hero in turrets, heals it and strikes the win pose.
#include <cstdint>
#include <string>

#include "combat/Roamer.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class InteractiveBattery;

class Player : public Roamer {
 public:
  // None while no hero lives.
  static Player* active();
  // Raises onActivePlayerChanged when the hero is a different one.
  static void SetActive(Player* value);
  static engine::Event<> onActivePlayerChanged;

  // A copy of the template at resPath under parent with a new T, made the
  // current hero (its listeners run before the values are stored); hp below
  // 1 gives 1, so a hero can always be hit. None when the template is
  // missing or a listener destroyed the hero.
  template <typename T>
  static T* Create(const std::string& resPath, engine::Transform* parent, const engine::Color& color, int32_t hp,
                   int32_t atk, float pursueRange) {
    T* made = Entity::Create<T>(resPath, parent);
    if (!made) return nullptr;
    const engine::Ref<T> hero(made);
    SetActive(made);
    if (!hero) return nullptr;
    static_cast<Player*>(made)->Setup(color, hp, atk, pursueRange);
    return made;
  }

  Type type() const override { return Type::player; }

  bool ai() const { return mAI; }
  void SetAi(bool value) { mAI = value; }
  int32_t atk() const { return mAtk; }
  void SetAtk(int32_t value) { mAtk = value; }
  const engine::Color& color() const { return mColor; }
  void SetColor(const engine::Color& value) { mColor = value; }
  float pursueRange() const { return mPursueRange; }
  void SetPursueRange(float value) { mPursueRange = value; }
  InteractiveBattery* parentBattery() const;
  void SetParentBattery(InteractiveBattery* value);

  engine::Event<> onEnterBattery;
  engine::Event<> onLeaveBattery;

  engine::Ref<Character> mAttackTarget;  // none while nothing is in range
  engine::Vector3 mProtectedPoint{0, 0, 0};
  int32_t mMaxHP = 5;

  virtual bool isMecha() const = 0;
  // Melee reach in units, before the target's body radius.
  virtual float attackRange() const = 0;
  // Adds the AI's states; the hp now held becomes the most healing reaches.
  virtual void Init();
  // Hits are ignored for duration seconds; the mecha ignores none.
  virtual void LaunchProtected(float /*duration*/) {}
  // Strips the hero when the mecha replaces it or is left.
  virtual void Clear() {}
  virtual void EnterBattery(InteractiveBattery* battery);
  virtual void LeaveBattery();
  // The attack clip's strike frame; the text is not used.
  virtual void OnFireEvents(const std::string& sss) = 0;

  // The guard point becomes where the hero stands.
  void StartAI();
  // The guard point is the one given, and the hero walks back to it.
  void StartAI(const engine::Vector3& guardPoint);
  // A pursuit's exit still sends the agent back to the guard point.
  void StopAI(bool revert2Idle);
  // Never above mMaxHP, never below 0.
  void Recover(int32_t rhp);
  // Turns in 1 s to look along forward and plays the win jump.
  void Win(const engine::Vector3& forward);
  // Only while seated: aims and fires the turret.
  void BatteryShoot(const engine::Vector2& offsetYZ);
  void StopBatteryShoot();
  bool CanAttackTarget() const;

 protected:
  Player() = default;

 private:
  void Setup(const engine::Color& color, int32_t hp, int32_t atk, float pursueRange);
  void ScanTarget();
  void IdleUpdate();
  void PursueEnter();
  void PursueUpdate();
  void PursueExit();
  void AttackEnter();
  void AttackUpdate();

  bool mAI = false;
  int32_t mAtk = 0;
  engine::Color mColor{1, 1, 1, 1};
  float mPursueRange = 0;
  engine::Ref<InteractiveBattery> mParentBattery;

  static engine::Ref<Player> sActive;
  static const bool kResetRegistered;
};
