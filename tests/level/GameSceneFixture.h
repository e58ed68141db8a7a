#pragma once
// The game scene as the game loads it, over the shipped data set and a
// recording native side, on a 1080 x 1920 screen (canvas scale 1.5). A test
// may give the level its own map (written over the shipped first map in a
// copy of the resources), edit the tables and set the level and the device
// tier first.
#include <filesystem>
#include <string>

#include "data/GameManager.h"
#include "data/LevelManager.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransformUtility.h"
#include "level/GameScene.h"
#include "level/workflow/Runtime.h"
#include "shell/TovUtils.h"
#include "tests/data/TrackFixture.h"

class GameSceneFixture : public TrackFixture {
 protected:
  // A map of the test's own in place of the shipped one.
  explicit GameSceneFixture(std::string map = "") : map_(std::move(map)) { useScratchResources_ = !map_.empty(); }

  void SetUp() override {
    testsupport::EngineTest::SetUp();
    if (!map_.empty()) {
      std::filesystem::copy(
          engine::DefaultResourcesPath(), dataDir_ / "resources",
          std::filesystem::copy_options::recursive | std::filesystem::copy_options::overwrite_existing);
      WriteResource("Maps/Level01.json", map_);
    }
    ConfigManager::Initialize();
    EditTables();
    GameApplication::Instance();
    GameManager::Init();
    BeforeLoad();
    Load();
  }
  // As a test builds the scene: loaded directly, by default.
  virtual void Load() {
    engine::SceneManager::LoadScene("GameScene");
    Frames(1);
  }
  // Runs before anything reads the tables.
  virtual void EditTables() {}
  // Runs after the game state starts and before the scene loads.
  virtual void BeforeLoad() {}
  // The home screen at the current level index offers nothing on arrival:
  // no gems for the buying tutorial, the upgrade tutorial done, this
  // level's weapon offers made and today's sign-in taken.
  static void QuietHome() {
    GameManager::SetGem(0);
    GameManager::SetUpgradeWeaponCompleted(true);
    GameManager::SetSigninTimes(GameManager::signinTimes() + 1);
    LevelManager::instance().SetHasShowUnlockWeapon(true);
    LevelManager::instance().SetHasShowWeaponRecommend(true);
  }
  // The scene made again and started, as a return to the home screen makes it.
  void Reload() {
    engine::SceneManager::LoadScene("GameScene");
    Frames(2);
  }

  GameScene* scene() const {
    engine::GameObject* object = engine::GameObject::Find("GameScene");
    return object ? object->GetComponent<GameScene>() : nullptr;
  }
  engine::GameObject* Find(const std::string& name) const {
    return TovUtils::FindGameObjectByNameInAllChildren(engine::GameObject::Find("GameScene"), name);
  }
  BehaviorWorkflow::Trigger* Stage(int index) const {
    return BehaviorWorkflow::Runtime::instance()->triggers().at(static_cast<size_t>(index)).Get();
  }
  // A tap in the middle of the screen, away from every button.
  void TapScreen() {
    engine::Input::Tap({540, 960});
    Frames(1);
  }
  // Frames until the condition holds or `seconds` of game time passed.
  template <typename Condition>
  bool RunUntil(Condition condition, float seconds) {
    for (int i = 0; i < static_cast<int>(seconds / kDt); ++i) {
      if (condition()) return true;
      Frames(1);
    }
    return condition();
  }
  int Errors() const { return log_->Count(engine::LogLevel::Error); }
  std::string ErrorLines() const {
    std::string lines;
    for (const engine::LogLine& line : log_->lines())
      if (line.level == engine::LogLevel::Error) lines += line.text + "\n";
    return lines;
  }

  static constexpr float kScale = 1.5f;  // 1080 pixels over the canvas's 720 units

 private:
  std::string map_;
};
