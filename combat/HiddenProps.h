#pragma once
// A hidden prop box placed in the map: the first hit with damage breaks it,
// and the scene pays its reward from that hit's event.
#include <string>

#include "combat/Entity.h"
#include "data/RowMap.h"
#include "data/tables/SceneRewardTemplate.h"
#include "engine/physics/Collider.h"

class HiddenProps : public Entity {
 public:
  std::string destroySoundKey = "1021";  // empty for none
  std::string destroyEffect = "box_break";  // empty for none
  std::string sceneRewardKey = "1001";  // empty for none
  engine::Ref<engine::Collider> mCollider;

  // None without a reward.
  const RowRef<SceneRewardTemplate>& sceneRewardTemplate() const { return mSceneRewardTemplate; }
  void SetSceneRewardTemplate(RowRef<SceneRewardTemplate> value) { mSceneRewardTemplate = std::move(value); }

  Type type() const override { return Type::hiddenProps; }
  engine::Vector3 center() const override { return BodyCenter(mCollider.Get()); }
  void Awake() override;
  void BeAttack(int32_t ATK) override;
  void Destroy() override;

  // Every prop a hit breaks.
  static engine::Event<HiddenProps*> onBreak;

 private:
  RowRef<SceneRewardTemplate> mSceneRewardTemplate;
  static const bool kResetRegistered;
};
