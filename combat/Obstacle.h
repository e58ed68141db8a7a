#pragma once
// A destructible obstacle piece placed by the level script. Every renderer
// of an obstacle template is a piece of its own, with its own hit points.
#include <vector>

#include "combat/Entity.h"
#include "data/RowMap.h"
#include "data/tables/ObstacleTemplate.h"
#include "engine/physics/Collider.h"

class Obstacle : public Entity {
 public:
  // A copy of template_'s object under parent, one obstacle per renderer
  // (its own object and its active descendants); empty when the object
  // template is missing or a piece carries no collider the hero's bullets meet.
  static std::vector<Obstacle*> Create(const RowRef<ObstacleTemplate>& template_, engine::Transform* parent);

  const RowRef<ObstacleTemplate>& template_() const { return mTemplate; }
  void SetTemplate(RowRef<ObstacleTemplate> value) { mTemplate = std::move(value); }

  engine::Ref<engine::Collider> mCollider;

  // Hit points from the row times the level's obstacle factor, at least 1.
  void Init(RowRef<ObstacleTemplate> t);

  Type type() const override { return Type::obstacle; }
  engine::Vector3 center() const override { return BodyCenter(mCollider.Get()); }
  void BeAttack(int32_t ATK) override;
  void Destroy() override;

  // Every piece a hit breaks.
  static engine::Event<Obstacle*> onBreak;

 private:
  RowRef<ObstacleTemplate> mTemplate;
  static const bool kResetRegistered;
};
