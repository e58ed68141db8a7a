#pragma once
// Every scene change goes through GotoScene: a small loading scene is loaded
// on top of the current one; its controller covers the screen, replaces all
// scenes by the next one, uncovers the screen and removes itself.
#include <functional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Routine.h"

class LoadingScene : public engine::Behaviour {
 public:
  // Dropped (not queued) while a change is running.
  static void GotoScene(const std::string& nextSceneName, const std::string& loadingSceneName);

  // A change is running: the back key and further requests are ignored.
  static bool Loading;
  static std::string NextScene;

  void Awake() override;

 protected:
  // Cover the screen, then call back.
  virtual void Enter(std::function<void()> callback) = 0;
  // Uncover the screen, then call back.
  virtual void Exit(std::function<void()> callback) = 0;

 private:
  engine::Routine SwapScenes();
  static const bool kResetRegistered;
};
