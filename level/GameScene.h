#pragma once
// The controller of the game scene: the home screen and the running level.
#include "engine/core/Math.h"
#include "shell/SceneBase.h"

class GameScene : public SceneBase {
 public:
  // The tint of the hero, the companion and the props' paint.
  engine::Color playerColor{0.65f, 0.45f, 0, 1};

  void Update() override;
};
