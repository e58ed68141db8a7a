/*
 * Runs one scene change at a time through static state shared by callers and the controller.
 * GotoScene stores the target and loads the loading scene, whose controller covers the screen and
 * starts SwapScenes to load the target and uncover. The exit callback then clears the flags and
 * starts a kept request, if there is one.
 */
#include "shell/LoadingScene.h"

#include <utility>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

bool LoadingScene::Loading = false;
std::string LoadingScene::NextScene;
bool LoadingScene::sSwapped = false;
std::string LoadingScene::sPendingScene;
std::string LoadingScene::sPendingLoadingScene;
const bool LoadingScene::kResetRegistered = engine::Engine::AddProcessReset([] {
  Loading = false;
  NextScene.clear();
  sSwapped = false;
  sPendingScene.clear();
  sPendingLoadingScene.clear();
});

void LoadingScene::GotoScene(const std::string& nextSceneName, const std::string& loadingSceneName) {
  if (Loading) {
    if (sSwapped) {
      sPendingScene = nextSceneName;
      sPendingLoadingScene = loadingSceneName;
    }
    return;
  }
  Loading = true;
  sSwapped = false;
  NextScene = nextSceneName;
  engine::SceneManager::LoadScene(loadingSceneName, engine::LoadSceneMode::Additive);
}

void LoadingScene::Awake() {
  // The single-mode load would otherwise remove this object with the old scenes before it can
  // uncover the screen.
  engine::DontDestroyOnLoad(gameObject());
  engine::SceneManager::sceneLoaded().Add(this, [](engine::Scene*, engine::LoadSceneMode mode) {
    // The loading scene arrives additively, so only the single-mode load of the target lets
    // requests be kept.
    if (mode == engine::LoadSceneMode::Single) sSwapped = true;
  });
  Enter([this] { StartCoroutine(SwapScenes()); });
}

void LoadingScene::OnDestroy() { engine::SceneManager::sceneLoaded().Remove(this); }

engine::Routine LoadingScene::SwapScenes() {
  if (NextScene.empty())
    engine::Log::Warning("loading scene made without a next scene; nothing to load");
  else
    engine::SceneManager::LoadScene(NextScene, engine::LoadSceneMode::Single);
  co_await engine::WaitForSecondsRealtime(0);
  Exit([this] {
    engine::DestroyImmediate(gameObject());
    // Cleared before GotoScene below, which returns early while Loading is set.
    Loading = false;
    sSwapped = false;
    if (sPendingScene.empty()) return;
    const std::string next = std::exchange(sPendingScene, {});
    GotoScene(next, std::exchange(sPendingLoadingScene, {}));
  });
}

ENGINE_REGISTER_CLASS(LoadingScene, engine::Behaviour) {}
