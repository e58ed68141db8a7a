/*
 * Stops the game by holding the time scale at 0. Create builds the popup and registers the
 * caller's handler; Awake binds the buttons, adds the shared setting controls and pauses as its
 * last step. OnDestroy is the one place that lets time run again, so it covers each way the popup
 * can go.
 */
#include "panels/PausePopupPanel.h"

#include "data/ScreenLocalizer.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "panels/SettingElements.h"
#include "shell/TovUtils.h"

void PausePopupPanel::Create(engine::Transform* parent, std::function<void()> gobackCallback) {
  engine::GameObject* object = TovUtils::Instantiate("UI/Prefabs/PausePopupPanel", parent);
  if (!object) return;
  auto* popup = object->AddComponent<PausePopupPanel>();
  // An empty callback is not registered; the main-page button then does nothing.
  if (gobackCallback) popup->onClickMainMenu.Add(nullptr, std::move(gobackCallback));
}

void PausePopupPanel::Awake() {
  PopupPanel::Awake();
  ScreenLocalizer::Localize(gameObject());
  // Without its buttons nothing could end the pause.
  if (!ccContinueBtn() || !ccMainPageBtn() || !ccSettingElements()) {
    engine::Log::Warning("pause popup '{}' lacks its buttons or controls; the game is not paused", name());
    return;
  }
  ccContinueBtn_CustomButton()->onClick.Add(this, [this] { Close(); });
  ccMainPageBtn_CustomButton()->onClick.Add(this, [this] { OnMainPage(); });
  ccSettingElements()->AddComponent<SettingElements>();
  // Comes last, so the early return above leaves the game running.
  engine::Time::SetTimeScale(0);
}

void PausePopupPanel::OnDestroy() {
  PopupPanel::OnDestroy();
  // Not the value before the pause: nothing else changes the time scale.
  engine::Time::SetTimeScale(1);
}

void PausePopupPanel::OnMainPage() {
  if (!onClickMainMenu.empty()) onClickMainMenu.Raise();
}

ENGINE_REGISTER_CLASS(PausePopupPanel, PopupPanel) {}
