#pragma once
// The one application object, and at the same time the platform bridge.
// Its creation runs the game's start-up in a fixed order and shows the
// splash; the splash's completion logs in, shows the banner and loads the
// first scene. It survives every scene load and rides on the main camera of
// the current scene (followTarget), so that what it carries (the sound
// player, the listener) moves with the camera. On focus loss it schedules
// the reminders of the days after.
#include <optional>
#include <string>

#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "shell/TovApplicationImp.h"

class GameApplication : public TovApplicationImp {
 public:
  // The scene loaded after the splash; empty: no splash, no login, no first scene change.
  static std::string StartupScene;

  // The stored instance; made on a new scene object when there is none.
  static GameApplication* Instance();

  static std::string projectCode() { return "517"; }

  // What the start-up needs of the game data, which lies above the shell; the
  // game data installs it as the program starts.
  struct GameData {
    // Reads the tables and the state and resolves the sound keys; false stops the start-up.
    bool (*init)() = nullptr;
    void (*showBanner)() = nullptr;
    // The text of a message-table row, or none when the row or its text is missing.
    std::optional<std::string> (*messageText)(const std::string& key) = nullptr;
  };
  // Returns true, so that a static initialiser can install it.
  static bool InstallGameData(const GameData& data);

  // The text of a message-table row, or none when the row or its text is missing.
  static std::optional<std::string> MessageText(const std::string& key);

  engine::Ref<engine::Transform> followTarget;
  engine::Ref<engine::Transform> mSelfTrans;

  void Awake() override;
  void Update() override;
  void OnApplicationFocus(bool isFocus) override;
  void OnDestroy() override;

 private:
  void ShowSplash();
  void OnSplashCompleted();

  static GameData sGameData;
  static engine::Ref<GameApplication> _instance;
  static bool sReportedMissingMessages;
  static const bool kResetRegistered;
};
