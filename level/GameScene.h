#pragma once
// The controller of the game scene: the home screen and the running level.
#include "shell/SceneBase.h"

class GameScene : public SceneBase {
 public:
  void Update() override;
};
