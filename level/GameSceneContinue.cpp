/*
 * Create builds the panel and passes its coins and callbacks to Init, which starts the countdown.
 * The revive button, the decline button and the countdown's end all lead to GetRewards, which
 * reports the choice, stops the countdown and pays before it either asks for the scene again or
 * hands over to Finish. The saved first-continue flag is read twice, in Awake to dress the popup
 * and at the click to pick the free or the video path, so it must not change in between.
 */
#include "level/GameSceneContinue.h"

#include <utility>

#include "data/GameManager.h"
#include "data/GameNumbers.h"
#include "data/ScreenLocalizer.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Prefs.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "panels/TokenBox.h"
#include "shell/LoadingScene.h"
#include "shell/TovUtils.h"

namespace {

constexpr const char* kFirstContinueKey = "__firstContinue";

}  // namespace

engine::Event<GameSceneContinue*> GameSceneContinue::onLevelFailed;
// The event is static and outlives each popup, so a process reset has to drop its listeners.
const bool GameSceneContinue::kResetRegistered = engine::Engine::AddProcessReset([] { onLevelFailed.Clear(); });

GameSceneContinue* GameSceneContinue::Create(engine::Transform* parent, int32_t goldRewardCount,
                                             Callback continueCallback, Callback trackCallback) {
  // On a null result neither callback is ever called, so the caller must get the level going again
  // itself, as OnPlayerDeath does.
  engine::GameObject* object = TovUtils::Instantiate("UI/Prefabs/GameSceneContinue", parent);
  if (!object) return nullptr;
  auto* popup = object->AddComponent<GameSceneContinue>();
  popup->Init(goldRewardCount, std::move(continueCallback), std::move(trackCallback));
  return popup;
}

// A missing key counts as true, so a new installation starts with the free revive.
bool GameSceneContinue::sFirstContinue() { return engine::Prefs::GetFlag(kFirstContinueKey, true); }

void GameSceneContinue::SetSFirstContinue(bool value) {
  engine::Prefs::SetInt(kFirstContinueKey, value ? 1 : 0);
  engine::Prefs::Save();
}

std::vector<engine::Transform*> GameSceneContinue::popupTransforms() {
  std::vector<engine::Transform*> parts;
  for (engine::GameObject* part : {cctitleBg(), ccrewardBg(), ccrevive()})
    if (part) parts.push_back(part->transform());
  return parts;
}

// Both Awake and Init ask this before they touch the nodes, whose components are then used without
// null checks.
bool GameSceneContinue::HasBoundNodes() {
  return cctalentAddition() && ccgoldRewardCount() && ccgoldIcon() && ccrevive() && ccreviveText() && ccadsIcon() &&
         cccountdown() && ccnothanks();
}

void GameSceneContinue::Awake() {
  PopupPanel::Awake();
  ScreenLocalizer::Localize(gameObject());
  if (!HasBoundNodes()) {
    engine::Log::Error("revive popup '{}' lacks its texts, countdown or buttons", name());
    return;
  }
  ccrevive_CustomButton()->onClick.Add(this, [this] { OnClickRevive(); });
  ccnothanks_CustomButton()->onClick.Add(this, [this] { OnClickNoThanks(); });
  engine::Transform* nothanks = ccnothanksTransform();
  // The button starts at zero scale; the free path returns below before the tween that would grow
  // it.
  nothanks->SetLocalScale({0, 0, 0});
  if (sFirstContinue()) {
    // The free revive: no video mark, and no way to decline but the countdown.
    ccadsIcon()->SetActive(false);
    engine::RectTransform* text = ccreviveText()->rectTransform();
    text->SetAnchoredPosition({0, 0});
    text->SetSizeDelta({250, 60});
    ccreviveText_Text()->SetText(GameManager::GetText("@10006"));
    return;
  }
  ccrevive_CustomButton()->SetAdsTag(GameManager::eAdsTag::reward_game_continue);
  // Unscaled time lets the button appear even while the game's time scale is slowed or zero.
  engine::TransformTweens::Scale(nothanks, 1, 0.15f)
      ->SetEase(engine::Ease::OutBack)
      ->SetDelay(2)
      ->SetTimeBase(engine::TimeBase::Unscaled);
  ccreviveText_Text()->SetText(GameManager::GetText("@10004"));
}

void GameSceneContinue::Init(int32_t goldRewardCount, Callback continueCallback, Callback trackCallback) {
  // The callbacks and the amount are set before the node check, because declining there already
  // reports and pays.
  onContinue = std::move(continueCallback);
  onTrack = std::move(trackCallback);
  const float goldFactor = GameManager::commonAttributeSet_game_gold_factor();
  // Fractions of a coin are dropped: 50 coins at a factor of 1.25 give 62.
  mGoldRewardCount = GameNumbers::TruncateToInt(goldFactor * static_cast<float>(goldRewardCount));
  if (!HasBoundNodes()) {
    // A popup that cannot be answered must not hold the level: it declines.
    OnCountdownOver();
    return;
  }
  // Rounding hides float error: a factor of 1.15 gives slightly less than 15, which truncation
  // would show as 14.
  cctalentAddition_Text()->SetText(GameManager::GetText("@11003", GameNumbers::RoundToInt((goldFactor - 1) * 100)));
  ccgoldRewardCount_Text()->SetText(GameManager::KM(mGoldRewardCount));
  engine::Image* countdown = cccountdown_Image();
  countdown->SetFillAmount(1);
  mCountdownTween = engine::UITweens::Fill(countdown, 0, kCountdownSeconds)->OnComplete([this] { OnCountdownOver(); });
}

void GameSceneContinue::OnCountdownOver() { GetRewards("autoskip", true, nullptr); }

void GameSceneContinue::OnClickNoThanks() { GetRewards("nothanks", true, nullptr); }

void GameSceneContinue::OnClickRevive() {
  // The countdown must not decline while the video runs; the second callback below resumes it with
  // the time that was left.
  if (mCountdownTween) mCountdownTween->Pause();
  if (sFirstContinue()) {
    SetSFirstContinue(false);
    GetRewards("noads", false, [this](const std::string& choice) { Finish(choice); });
    return;
  }
  PlayRewardsVideo(
      GameManager::eAdsTag::reward_game_continue, {ccrevive_CustomButton(), ccnothanks_CustomButton()},
      [this] { GetRewards("ads", false, [this](const std::string& choice) { Finish(choice); }); },
      [this] {
        if (mCountdownTween) mCountdownTween->Play();
      });
}

void GameSceneContinue::GetRewards(const std::string& behavior, bool resetGame, const Callback& callback) {
  if (onTrack) onTrack(behavior);
  // Disabled buttons keep a second tap from paying twice. The check is needed because Init can
  // come here with nodes missing.
  if (HasBoundNodes()) SetButtonsEnabled(false);
  if (mCountdownTween) {
    mCountdownTween->Kill();
    mCountdownTween = nullptr;
  }
  if (engine::GameObject* icon = ccgoldIcon()) TokenBox::FlyCoinFrom(icon->transform());
  GameManager::AddCoin(mGoldRewardCount, "continue-" + behavior);
  if (resetGame) {
    // The reload waits for the ad's callback, while onLevelFailed is raised as soon as the ad call
    // returns. Declines pass no callback, so Finish does not run for them.
    GameManager::PlayInterstitialAd(GameManager::eAdsTag::inter_continue,
                                    [] { LoadingScene::GotoScene("GameScene", "LoadingScene"); });
    if (!onLevelFailed.empty()) onLevelFailed.Raise(this);
  }
  if (callback) callback(behavior);
}

void GameSceneContinue::Finish(const std::string& choice) {
  // onContinue is read from this popup after the destroy request, so the object must last until
  // this method ends.
  engine::Destroy(gameObject());
  if (onContinue) onContinue(choice);
}

void GameSceneContinue::SetButtonsEnabled(bool enabled) {
  ccrevive_CustomButton()->SetEnabled(enabled);
  ccnothanks_CustomButton()->SetEnabled(enabled);
}

ENGINE_REGISTER_CLASS(GameSceneContinue, PopupPanel) {}
