#pragma once
// The one application object: survives scene loads and follows the main camera.
class GameApplication {
 public:
  static GameApplication* Instance();
};
