#include "shell/LoadingScene.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

bool LoadingScene::Loading = false;
std::string LoadingScene::NextScene;
const bool LoadingScene::kResetRegistered = engine::Engine::AddProcessReset([] {
  Loading = false;
  NextScene.clear();
});

void LoadingScene::GotoScene(const std::string& nextSceneName, const std::string& loadingSceneName) {
  if (Loading) return;
  Loading = true;
  NextScene = nextSceneName;
  engine::SceneManager::LoadScene(loadingSceneName, engine::LoadSceneMode::Additive);
}

void LoadingScene::Awake() {
  engine::DontDestroyOnLoad(gameObject());
  Enter([this] { StartCoroutine(SwapScenes()); });
}

engine::Routine LoadingScene::SwapScenes() {
  if (NextScene.empty())
    engine::Log::Warning("loading scene made without a next scene; nothing to load");
  else
    engine::SceneManager::LoadScene(NextScene, engine::LoadSceneMode::Single);
  co_await engine::WaitForSecondsRealtime(0);
  Exit([this] {
    engine::DestroyImmediate(gameObject());
    Loading = false;
  });
}

ENGINE_REGISTER_CLASS(LoadingScene, engine::Behaviour) {}
