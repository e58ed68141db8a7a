#pragma once
// A character that walks the navigation mesh through way-points, with its
// model under a "RootNode" child that leans to the ground it stands on.
#include <cstdint>
#include <functional>
#include <vector>

#include "combat/Character.h"

class Roamer : public Character {
 public:
  int32_t mAniSpeedID = -1;
  std::function<void()> onMoveCompleted;  // run once when the last way-point is reached
  int32_t mMovingTicks = 2;               // frames left before arrival checks
  int32_t mNextDestinationIndex = 0;
  std::vector<engine::Vector3> mDestinations;
  bool enableDynamicTilt = true;

  engine::Transform* rootNode() const { return mRootNode.Get(); }
  void SetRootNode(engine::Transform* value) { mRootNode = value; }
  bool isMoving() const { return mIsMoving; }
  void SetIsMoving(bool value) { mIsMoving = value; }

  void SetDestination(const engine::Vector3& destination, std::function<void()> callback);
  // Walks through the way-points in order; throws std::invalid_argument
  // for an empty list.
  void SetDestination(const std::vector<engine::Vector3>& destinations, std::function<void()> callback);
  // Ends a walk at once, without its callback.
  void StopMove();

  void Awake() override;
  void Update() override;

 protected:
  Roamer() = default;

 private:
  void FollowWayPoints();
  void TiltToGround();

  engine::Ref<engine::Transform> mRootNode;
  bool mIsMoving = false;
};
