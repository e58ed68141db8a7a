#pragma once
// Anything in a level that a weapon can hit: the hero, the companion,
// monsters, obstacles and props. Every hit goes through the virtual
// BeAttack, whose base passes the damage to the life bar and raises the
// static onBeAttack, which the level's feedback, combos and rewards follow.
#include <cstdint>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "shell/TovUtils.h"

namespace engine {
class Collider;
struct RaycastHit;
}
class Lifebar;

class Entity : public engine::Behaviour {
 public:
  enum class Type : int32_t { player = 0, follower = 1, monster = 2, obstacle = 3, hiddenProps = 4, interactive = 5 };

  // Every live entity of the scene, in creation order.
  static std::vector<engine::Ref<Entity>> entities;
  // The damage and the entity hit, for every hit that reaches the base.
  static engine::Event<int32_t, Entity*> onBeAttack;

  // A copy of the template at path under parent, with a new T added.
  // None when the template is missing.
  template <typename T>
  static T* Create(const std::string& path, engine::Transform* parent) {
    engine::GameObject* made = TovUtils::Instantiate(path, parent);
    return made ? made->AddComponent<T>() : nullptr;
  }

  // Hit points times a level factor, truncated toward zero; at least 1 when
  // hp is positive, so a scaled entity can always die.
  static int32_t LevelScaledHP(int32_t hp, float factor);

  virtual Type type() const = 0;
  // The aim point.
  virtual engine::Vector3 center() const;

  int32_t hp() const { return mHP; }
  void SetHp(int32_t value) { mHP = value; }
  Lifebar* lifebar() const;
  void SetLifebar(Lifebar* value);

  engine::Event<Entity*> onDestroyed;  // the component is being destroyed
  engine::Event<> onDestroy;           // death begins

  void Awake() override;
  void OnDestroy() override;

  virtual void BeAttack(int32_t ATK);
  virtual void PlayBulletHitEffect(const engine::RaycastHit& raycastHit);
  // Death begins; the kinds then destroy their object.
  virtual void Destroy();
  virtual void ShowLifebar();
  virtual void HideLifebar();
  virtual void ShowEmoji(const std::string& spriteName);

 protected:
  Entity() = default;
  // The centre of the body's bounds: the collider's; without one, the
  // renderer's on the same object; without either, the object's position.
  engine::Vector3 BodyCenter(const engine::Collider* collider) const;

 private:
  int32_t mHP = 0;
  engine::Ref<Lifebar> mLifebar;
  static const bool kResetRegistered;
};
