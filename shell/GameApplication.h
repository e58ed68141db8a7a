#pragma once
// The one application object: it survives every scene load and rides on the
// main camera of the current scene (followTarget), so that what it carries
// (the sound player, the listener) moves with the camera.
#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class GameApplication : public engine::Behaviour {
 public:
  // The stored instance; made on a new scene object when there is none.
  static GameApplication* Instance();

  engine::Ref<engine::Transform> followTarget;
  engine::Ref<engine::Transform> mSelfTrans;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  static engine::Ref<GameApplication> _instance;
  static const bool kResetRegistered;
};
