/*
 * Builds the settings popup and fits its layout to the rows that this edition shows. Awake fills
 * the texts, adds the shared setting controls and binds the buttons. ShowRows then switches rows
 * on or off and FitFrameToRows sizes the frame by what is still on, so the two must run in that
 * order. Taps on the version line are counted in mClickVersionTimes and can schedule the developer
 * panel as a delayed call.
 */
#include "panels/SettingPopupPanel.h"

#include "data/GameManager.h"
#include "data/ScreenLocalizer.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/ui/GridLayoutGroup.h"
#include "engine/ui/RectTransform.h"
#include "panels/CheatingBox.h"
#include "panels/SettingElements.h"
#include "shell/ABTestManager.h"
#include "shell/DifferenceManager.h"
#include "shell/GameApplication.h"
#include "shell/MessageBox.h"
#include "shell/TovUtils.h"

namespace {
// Names the pending call, so that CancelInvoke finds what Invoke scheduled; both must use the same
// name.
constexpr const char* kShowCheating = "OnShowCheating";
// The wait after the last tap: one tap more within it calls the opening off.
constexpr float kShowCheatingDelay = 2;
constexpr float kFrameBaseHeight = 800;
constexpr float kFrameRowHeight = 75;
}  // namespace

SettingPopupPanel* SettingPopupPanel::Create(engine::Transform* parent) {
  engine::GameObject* object = TovUtils::Instantiate("UI/Prefabs/SettingPopupPanel", parent);
  return object ? object->AddComponent<SettingPopupPanel>() : nullptr;
}

void SettingPopupPanel::Awake() {
  PopupPanel::Awake();
  ScreenLocalizer::Localize(gameObject());
  if (!ccframe() || !ccSettingElements() || !ccfuncGrid() || !ccuserprivacy() || !ccuser() || !ccprivacy() ||
      !cchealthMsg() || !ccsupport() || !ccquit() || !ccclose() || !ccversion()) {
    engine::Log::Warning("settings popup '{}' lacks a row or button; it shows only what it has", name());
    return;
  }
  ccversion_Text()->SetText(GameManager::GetText("@3002", ABTestManager::abtValue()));
  ccSettingElements()->AddComponent<SettingElements>();
  ccclose_CustomButton()->onClick.Add(this, [this] { Close(); });
  // Read once: a configuration that arrives later counts from the next popup.
  ccversion_CustomButton()->SetEnabled(GameApplication::Instance()->GetRemoteBool("cheating", false));
  ccversion_CustomButton()->onClick.Add(this, [this] { OnClickVersion(); });
  ccuser_CustomButton()->onClick.Add(this, [this] { OnClickUser(); });
  ccprivacy_CustomButton()->onClick.Add(this, [this] { OnClickPrivacy(); });
  cchealthMsg_CustomButton()->onClick.Add(this, [this] { OnClickHealthMsg(); });
  ccquit_CustomButton()->onClick.Add(this, [this] { OnClickQuit(); });
  ccprivacy_Text()->SetText(GameManager::GetText("@3019"));
  ccuser_Text()->SetText(GameManager::GetText("@3018"));
  ShowRows();
  FitFrameToRows();
}

void SettingPopupPanel::ShowRows() {
  const bool userPrivacy = DifferenceManager::showUserPrivacy();
  const bool healthMsg = DifferenceManager::showHealthMsg();
  // The shared row goes only when none of its links is shown.
  ccuserprivacy()->SetActive(userPrivacy || healthMsg);
  ccuser()->SetActive(userPrivacy);
  ccprivacy()->SetActive(userPrivacy);
  cchealthMsg()->SetActive(healthMsg);
  ccsupport()->SetActive(DifferenceManager::showSupportEmail());
  ccquit()->SetActive(DifferenceManager::showQuitButton());
  // The agreement and privacy links come as a pair, hence 2, and the health text adds 1, so the
  // count is 0, 2, 1 or 3.
  FitLinksToTheirRow((userPrivacy ? 2 : 0) + (healthMsg ? 1 : 0));
}

void SettingPopupPanel::FitLinksToTheirRow(int links) {
  engine::GridLayoutGroup* rows = ccfuncGrid_GridLayoutGroup();
  engine::GridLayoutGroup* row = ccuserprivacy_GridLayoutGroup();
  // Without links the shared row is hidden, and the division below would be by zero.
  if (links < 1) return;
  // Three links in a row 600 wide with a spacing of 30 leave 600 - 60 = 540, so each cell is 180
  // wide. The cell height stays as it was.
  const float gaps = row->spacing().x * static_cast<float>(links - 1);
  row->SetCellSize({(rows->cellSize().x - gaps) / static_cast<float>(links), row->cellSize().y});
}

// Counts the direct children of the grid by their own active flag, so a row that ShowRows does not
// touch counts too if it is on. Three rows give 800 + 75 * 3 = 1025. The axis argument 1 is the
// vertical one.
void SettingPopupPanel::FitFrameToRows() {
  const engine::Transform* grid = ccfuncGridTransform();
  int shown = 0;
  for (int i = 0; i < grid->childCount(); ++i)
    if (grid->GetChild(i)->gameObject()->activeSelf()) ++shown;
  ccframe()->rectTransform()->SetSizeWithCurrentAnchors(1, kFrameBaseHeight + kFrameRowHeight * static_cast<float>(shown));
}

void SettingPopupPanel::OnClickVersion() {
  // Runs on each tap, before the count is tested; otherwise an eighth tap would leave the opening
  // scheduled by the seventh in place.
  CancelInvoke(kShowCheating);
  ++mClickVersionTimes;
  // Only on reaching the number: the count never falls, so a tap too many
  // calls the opening off for this popup.
  if (mClickVersionTimes == kShowCheatingTaps) Invoke(kShowCheating, kShowCheatingDelay, [this] { OnShowCheating(); });
}

void SettingPopupPanel::OnShowCheating() {
  // The developer panel goes under the root canvas, not under this popup, so closing the popup
  // does not take it along.
  Close();
  CheatingBox::Create();
}

// DifferenceManager supplies the text key, so the agreement can differ by edition; the health text
// below has one fixed key.
void SettingPopupPanel::OnClickUser() { MessageBox::Create(GameManager::GetText(DifferenceManager::userStringKey())); }

void SettingPopupPanel::OnClickPrivacy() {
  MessageBox::Create(GameManager::GetText(DifferenceManager::privacyStringKey()));
}

void SettingPopupPanel::OnClickHealthMsg() { MessageBox::Create(GameManager::GetText("@3027")); }

void SettingPopupPanel::OnClickQuit() { GameApplication::Instance()->QuitApp(); }

ENGINE_REGISTER_CLASS(SettingPopupPanel, PopupPanel) {}
