// The desktop edition: boots the game headless, plays it and prints what
// happens, frame by frame, until the given game time has passed.
#include <CLI/CLI.hpp>
#include <fmt/format.h>

#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "engine/anim/AnimLayer.h"
#include "engine/assets/AssetsLayer.h"
#include "engine/audio/AudioLayer.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/nav/NavLayer.h"
#include "engine/platform/PlatformLayer.h"
#include "engine/platform/Settings.h"
#include "engine/render/RenderLayer.h"
#include "engine/tween/TweenLayer.h"
#include "engine/ui/UILayer.h"
#include "app/DesktopNativeLibrary.h"
#include "shell/LoadingScene.h"

namespace {

std::filesystem::path DefaultDataFolder() {
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && *xdg) return std::filesystem::path(xdg) / "shooter";
  if (const char* home = std::getenv("HOME"); home && *home)
    return std::filesystem::path(home) / ".local" / "share" / "shooter";
  return std::filesystem::temp_directory_path() / "shooter";
}

void PrintScene(engine::Scene* scene, engine::LoadSceneMode mode) {
  fmt::print("[{:7.3f}s] scene loaded: {} ({})\n", engine::Time::unscaledTime(), scene->name(),
             mode == engine::LoadSceneMode::Single ? "single" : "additive");
  for (engine::GameObject* root : scene->rootObjects())
    fmt::print("[{:7.3f}s]   object created: {}\n", engine::Time::unscaledTime(), root->name());
}

}  // namespace

int main(int argc, char** argv) {
  CLI::App cli{"Desktop edition of the shooter: boots the game and plays it headless."};
  float seconds = 5;
  int fps = 60;
  std::string data = DefaultDataFolder().string();
  std::string resources;
  std::string settingsFile;
  std::vector<std::string> overrides;
  cli.add_option("--seconds", seconds, "Game time to run before exiting")->check(CLI::PositiveNumber);
  cli.add_option("--fps", fps, "Frames per second of game time")->check(CLI::Range(1, 240));
  cli.add_option("--data", data, "Persistent data folder");
  cli.add_option("--resources", resources, "Resources folder (default: the repository's)");
  cli.add_option("--settings", settingsFile, "Settings file (JSON): server addresses, keys, edition")
      ->check(CLI::ExistingFile);
  cli.add_option("--set", overrides, "A setting as key=value (after the file; repeatable)");
  CLI11_PARSE(cli, argc, argv);

  engine::EngineConfig config;
  config.persistentDataPath = data;
  if (!resources.empty()) config.resourcesPath = resources;
  if (!settingsFile.empty() && !engine::Settings::LoadFile(settingsFile)) return 1;
  for (const std::string& o : overrides)
    if (!engine::Settings::ApplyOverride(o)) {
      fmt::print(stderr, "not a key=value setting: {}\n", o);
      return 1;
    }
  engine::Engine engine(config);
  // This program is the composition root: it installs every engine layer.
  engine::InstallPlatform(engine);
  engine::InstallAssets(engine);
  engine::InstallRender(engine);
  engine::InstallTween(engine);
  engine::InstallUI(engine);
  engine::InstallAudio(engine);
  engine::InstallNavigation(engine);
  engine::InstallAnimation(engine);
  engine.sceneLoaded().Add(&engine, PrintScene);
  InstallDesktopNativeLibrary();

  fmt::print("desktop edition: data in {}\n", data);
  // The first scene's application object runs the start-up: splash, login,
  // banner, then "GameScene" through the loading scene.
  engine::SceneManager::LoadScene("Launch");

  const float dt = 1.0f / static_cast<float>(fps);
  bool reportedLoading = false;
  while (engine::Time::unscaledTime() < seconds && engine.Step(dt)) {
    if (LoadingScene::Loading != reportedLoading) {
      reportedLoading = LoadingScene::Loading;
      fmt::print("[{:7.3f}s] scene change {}\n", engine::Time::unscaledTime(), reportedLoading ? "running" : "done");
    }
  }
  fmt::print("[{:7.3f}s] exit after {} frames\n", engine::Time::unscaledTime(), engine::Time::frameCount());
  return 0;
}
