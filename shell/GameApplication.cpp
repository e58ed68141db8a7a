/*
 * Runs the start-up and holds the one application instance. Awake brings up the bridge, loads the
 * game data through the installed callbacks and shows the splash, whose end leads to the login and
 * the first scene. From then on Update copies the pose of the follow target, and focus changes
 * renew the reminders. InstallGameData has to be called before the instance is made, because
 * without an init callback the start-up stops.
 */
#include "shell/GameApplication.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "shell/DevicePerformanceUtil.h"
#include "shell/LoadingScene.h"
#include "shell/SplashNode.h"

// Its members start as constant null pointers, so it is ready before any static initialiser runs
// and data installed by one is not wiped afterwards.
GameApplication::GameData GameApplication::sGameData;
std::string GameApplication::StartupScene = "GameScene";
engine::Ref<GameApplication> GameApplication::_instance;
bool GameApplication::sReportedMissingMessages = false;
// sGameData is left out on purpose: it is installed as the program starts, and clearing it would
// leave the next start-up without its init.
const bool GameApplication::kResetRegistered = engine::Engine::AddProcessReset([] {
  StartupScene = "GameScene";
  _instance = nullptr;
  sReportedMissingMessages = false;
});

GameApplication* GameApplication::Instance() {
  if (GameApplication* current = _instance.Get()) return current;
  return engine::GameObject::Create("GameApplication")->AddComponent<GameApplication>();
}

bool GameApplication::InstallGameData(const GameData& data) {
  sGameData = data;
  return true;
}

std::optional<std::string> GameApplication::MessageText(const std::string& key) {
  return sGameData.messageText ? sGameData.messageText(key) : std::nullopt;
}

// The start-up; its order is fixed.
void GameApplication::Awake() {
  // Comes first, so that start-up code calling Instance() finds this object instead of creating a
  // second one.
  _instance = this;
  mSelfTrans = transform();
  // The bridge, then the facade: name, vibration switch, promotion client,
  // play-time tracker, remote configuration, survival, device report.
  TovApplicationImp::Awake();
  SetFrameRate(60);
  // A missing callback counts as a failure. The bridge and the instance stay, but there is no
  // splash, login or scene change.
  if (!sGameData.init || !sGameData.init()) {
    engine::Log::Error("the start-up stops: no game data");
    return;
  }
  engine::Screen::SetMultiTouchEnabled(false);
  RegisterLocalNotification();
  DevicePerformanceUtil::ModifySettings();
  if (!StartupScene.empty()) ShowSplash();
}

void GameApplication::ShowSplash() {
  engine::GameObject* splash = engine::GameObject::Find("SplashNode");
  if (!splash) {
    // Without its splash the game would never start; it starts at once instead.
    engine::Log::Error("the first scene has no object 'SplashNode'; the game starts without a splash");
    OnSplashCompleted();
    return;
  }
  auto* node = splash->GetComponent<SplashNode>();
  if (!node) {
    engine::Log::Error("the object 'SplashNode' has no splash component; the game starts without a splash");
    OnSplashCompleted();
    return;
  }
  // The callback holds a bare this, so this object has to outlive the splash.
  node->Show([this] { OnSplashCompleted(); });
}

void GameApplication::OnSplashCompleted() {
  Login();
  if (sGameData.showBanner) sGameData.showBanner();
  LoadingScene::GotoScene(StartupScene, "LoadingScene");
}

void GameApplication::Update() {
  engine::Transform* target = followTarget.Get();
  if (!target) return;
  transform()->SetPosition(target->position());
  transform()->SetRotation(target->rotation());
}

void GameApplication::OnApplicationFocus(bool isFocus) {
  // Cleared on gain and loss alike: a returning player needs no reminder, and a new loss must not
  // add to the old set.
  ClearAllLocalNotifications();
  if (isFocus) return;
  const std::optional<std::string> morrow = MessageText("notify:nextday");
  const std::optional<std::string> day357 = MessageText("notify:thirdday");
  const std::optional<std::string> day468 = MessageText("notify:fourthday");
  // All three or none: one missing text cancels the whole set. The warning is logged once per
  // process, as focus can be lost many times.
  if (!morrow || !day357 || !day468) {
    if (!sReportedMissingMessages) engine::Log::Warning("reminder messages are missing; no reminders are scheduled");
    sReportedMissingMessages = true;
    return;
  }
  AddCommonLocalNotifications(*morrow, *day357, *day468);
}

void GameApplication::OnDestroy() {
  TovApplicationImp::OnDestroy();
  // An instance that is no longer the stored one must not clear its successor.
  if (_instance.Get() == this) _instance = nullptr;
}

ENGINE_REGISTER_CLASS(GameApplication, TovApplicationImp) {}
