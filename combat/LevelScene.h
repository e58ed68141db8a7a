#pragma once
// What an entity needs of the level scene it stands in; the scene's
// controller provides it, so that the entities name nothing above them.
#include "engine/core/Math.h"

class LevelScene {
 public:
  // The tint of the player's side, which the props' paint takes.
  virtual engine::Color PlayerColor() const = 0;

 protected:
  ~LevelScene() = default;
};
