#pragma once
// The crosshair of the running level: a frame on the HUD with one or two
// sight marks. While a finger is held it turns points of the frame into
// world aim points every frame, in the way the primary weapon's kind aims,
// and publishes them for the companion and the secondary weapon.
#include <vector>

#include "data/tables/PrimaryWeaponTemplate.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "shell/ChildAccessors.h"

class Entity;

class GameSceneSightRange : public engine::Behaviour {
  CC_ROOT(GameSceneSightRange)
  CC_ENGINE_COMPONENT(GameSceneSightRange, Image)
  CC_NODE(leftSight)
  CC_ENGINE_COMPONENT(leftSight, Image)
  CC_NODE(rightSight)
  CC_ENGINE_COMPONENT(rightSight, Image)
  CC_NODE(cooldown)
  CC_NODE(cooldownValue)
  CC_ENGINE_COMPONENT(cooldownValue, Image)

 public:
  static constexpr int kScatterTargetCount = 16;

  // A copy of "UI/Prefabs/GameSceneSightRange" under parent, first among its
  // siblings so the other widgets cover it; none when the template is missing.
  static GameSceneSightRange* Create(engine::Transform* parent);

  // (target1, target2, scatterTargets) at every aim update: target2 differs
  // only for the two guns; scatterTargets is none but for the scatter gun,
  // and then the same array every frame.
  engine::Event<engine::Vector3, engine::Vector3, const std::vector<engine::Vector3>*> onUpdateSightTarget;

  // Sizes the frame and gives it and the marks the weapon's look.
  void SetTemplate(const PrimaryWeaponTemplate::Ptr& value);

  void Launch();
  void Stop();
  // Shot feedback: the scatter gun's reload ring fills until the next shot.
  void ExecuteAttack(float nextAttackInterval);

  // Where the line of sight through a frame point meets anything but the
  // bombs within 30 units, or the point 30 units along it.
  engine::Vector3 Raycast(engine::Vector2 sightLocalPos);
  // The monster or obstacle in front of the camera whose projection lies
  // strictly inside the frame nearest to sightLocalPos; none without one.
  // targetSightLocalPos is its frame point, or sightLocalPos.
  Entity* GetSightNearestTarget(engine::Vector2 sightLocalPos, engine::Vector2& targetSightLocalPos);

  void Awake() override;
  void Update() override;

  PrimaryWeaponTemplate::Ptr mTemplate;
  engine::Ref<engine::Camera> mCanvasWorldCamera;
  engine::Ref<engine::Transform> mMainCameraTrans;
  engine::Ref<engine::Camera> mMainCamera;
  bool mRunning = false;
  engine::Vector2 mLeftSightLocalPos{0, 0};
  engine::Vector2 mRightSightLocalPos{0, 0};
  std::vector<engine::Vector3> mScatterTargetPoints;  // made once: aiming allocates nothing

 private:
  // One aim update of each kind.
  void UpdateRifle();
  void UpdateTwogun();
  void UpdateGatlin();
  void UpdateScatter();
  void UpdateWatergun();
  // Moves a mark part of the way toward a frame point.
  void MoveSight(engine::Transform* sight, engine::Vector2 to);
  // A locked target dims the frame and lights the mark; none the reverse.
  void ShowLock(bool locked);
  engine::Vector2 frameSize() const;
  // False on an object without the frame's image and marks: it then shows
  // and aims nothing.
  bool HasParts();
};
