#pragma once
// The base of the level's enemies. A monster is built from a monster row,
// rises from a splash of its own colour, walks toward the current hero on
// the navigation mesh, strikes it on the strike frame of its attack, flinches
// when hit (unless it plays one of its strong states) and dies in a splash,
// possibly splitting into smaller monsters that its spawn node then owns.
//
// Its states are virtual operations, so a kind's override is what the state
// machine runs. A monster that stands carves the navigation mesh with an
// obstacle; a walking one uses its agent instead.
#include <cstdint>
#include <string>
#include <vector>

#include "combat/Roamer.h"
#include "data/RowMap.h"
#include "data/tables/MonsterTemplate.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Event.h"
#include "engine/core/LiveBound.h"
#include "engine/nav/NavMeshObstacle.h"
#include "engine/physics/Collider.h"

class Monster : public Roamer {
 public:
  // Raised by the hit that takes a monster's last hit points: a kill. A
  // bomber that sets itself off on the hero is no kill.
  static engine::Event<Monster*> onFelled;
  // Raised by Create once a monster is made and initialised: a spawn (a
  // split's part too), with the hit points it is born with.
  static engine::Event<Monster*> onCreated;

  // The most monsters alive at once over the whole level, split parts
  // included: what a frame of an optimised build still plays in real time.
  static constexpr size_t kMostAlive = 300;

  // The kind the row's type names, made from its object template under
  // parent and initialised; none (logged once per row) for a missing row, a
  // type that is no kind or a missing object template, and none (warned of
  // once) while kMostAlive live.
  static Monster* Create(const RowRef<MonsterTemplate>& template_, engine::Transform* parent);
  // Whether Create has room for one more; when not, warned of once.
  static bool RoomForOne();

  Type type() const override { return Type::monster; }

  const RowRef<MonsterTemplate>& template_() const { return mTemplate; }
  void SetTemplate(RowRef<MonsterTemplate> value) { mTemplate = std::move(value); }
  const engine::Color& bodyColor() const { return mBodyColor; }
  void SetBodyColor(const engine::Color& value) { mBodyColor = value; }

  // The spawn node that owns it (a MonsterOwner); set by the node's Insert.
  engine::Ref<engine::Behaviour> parentSpawn;
  engine::Ref<engine::NavMeshObstacle> mNavMeshObstacle;  // made on first use
  engine::Ref<engine::Collider> mBodyCollider;
  float mNextAttackTime = 0;  // game time
  std::vector<int32_t> mStateHashs;  // animator ids of the strong states

  // The animator's current state, or the one it fades to, is a strong one.
  bool isStrongState() const;
  // It has risen: its spawn state is over and the paint it rose from has
  // settled.
  bool risen() const;
  // Made on first read: a carving capsule of the agent's radius.
  engine::NavMeshObstacle* navMeshObstacle();
  engine::Vector3 center() const override;

  void Awake() override;
  virtual void Init(RowRef<MonsterTemplate> t);
  // A strong state is not interrupted by a hit.
  virtual void OnBeAttackWhenStrongState() {}
  // The strike frame of the attack animation.
  virtual void OnFireEvents(const std::string& sss);

  // A hero lives and stands within the attack radius (its body radius off).
  bool CanAttackPlayer() const;
  // Turns about the vertical axis toward the hero: at once, or by the
  // frame's share.
  void UpdateLookAtPlayer(bool immediate);

  void BeAttack(int32_t ATK) override;
  // Removes the monster at once with its death effects: no death state and
  // no split. Only the first call counts, so a monster that dies as its
  // spawn node clears it dies once.
  void Destroy() override;

 protected:
  Monster() = default;

  virtual void OnSpawnEnter();
  virtual void OnSpawnUpdate();
  virtual void OnSpawnExit() {}
  virtual void OnIdleEnter() {}
  virtual void OnIdleUpdate();
  virtual void OnIdleExit() {}
  virtual void OnMovingEnter();
  virtual void OnMovingUpdate();
  virtual void OnMovingExit();
  virtual void OnAttackEnter();
  virtual void OnAttackUpdate();
  virtual void OnAttackExit();
  virtual void OnHurtEnter() {}
  virtual void OnHurtUpdate();
  virtual void OnHurtExit() {}
  virtual void OnDeathEnter();
  virtual void OnDeathUpdate() {}
  virtual void OnDeathExit() {}

  // Seconds in the current state.
  float stateTime();
  // The animator's layer 0 plays the named state and no cross-fade runs.
  bool AnimatorSettledIn(const char* stateName) const;
  // A floor splat at a point, in the body colour.
  void SplatFloor(const engine::Vector3& at, float size, bool animated, const char* splatPath) const;
  // An effect of the named kind in the body colour; delayDestroy 0 keeps it.
  engine::Transform* BodyColorEffect(const std::string& name, engine::Transform* parent, float delayDestroy) const;
  // A lasting effect in the body colour, made stopped, for the walk; none
  // without particles.
  engine::ParticleSystem* StoppedEffect(const std::string& name, engine::Transform* parent) const;

 private:
  void AddStates();
  void Split();

  RowRef<MonsterTemplate> mTemplate;
  engine::Color mBodyColor{1, 1, 1, 1};
  engine::Ref<engine::ParticleSystem> mBirth;  // the paint it rises from; none once gone
  engine::LiveBound::Slot mAlive;  // given back as it is removed
  bool mRemoved = false;
};
