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
  // While a change is covering the screen, a request (the outgoing scene's:
  // a second tap) is dropped. Once the next scene is loaded, a request (the
  // new scene's own, from its start-up) is kept, the last one counting, and
  // carried out when the change ends.
  static void GotoScene(const std::string& nextSceneName, const std::string& loadingSceneName);

  // A change is running: the back key and further requests are ignored.
  static bool Loading;
  static std::string NextScene;

  void Awake() override;
  void OnDestroy() override;

 protected:
  // Cover the screen, then call back.
  virtual void Enter(std::function<void()> callback) = 0;
  // Uncover the screen, then call back.
  virtual void Exit(std::function<void()> callback) = 0;

 private:
  engine::Routine SwapScenes();
  // The next scene is loaded: requests from now on wait for the change to end.
  static bool sSwapped;
  // A request kept for when the change ends; empty names: none.
  static std::string sPendingScene;
  static std::string sPendingLoadingScene;
  static const bool kResetRegistered;
};
