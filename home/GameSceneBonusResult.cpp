/*
 * Opens the popup that ends a won bonus level and pays its coins and gems once. Create checks the
 * nodes and either hands the run's figures to Init or pays the plain reward itself. Both buttons
 * lead to GetRewards, which pays the amounts Init stored, reports the end of play and schedules
 * OnEnterNextLevel.
 */
#include "home/GameSceneBonusResult.h"

#include "data/GameManager.h"
#include "data/GameNumbers.h"
#include "data/LevelManager.h"
#include "data/ScreenLocalizer.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Text.h"
#include "home/GameSceneResult.h"
#include "home/ResultMoreGameCard.h"
#include "panels/TokenBox.h"
#include "shell/TovUtils.h"

void GameSceneBonusResult::Create(engine::Transform* parent, float gameTime, int32_t continueTimes,
                                  int32_t defeatPlayerCount, int32_t skillCastTimes,
                                  std::function<void(PopupPanel*)> onEnterNextLevel) {
  engine::GameObject* object = TovUtils::Instantiate(kTemplate, parent);
  GameSceneBonusResult* result = object ? object->AddComponent<GameSceneBonusResult>() : nullptr;
  if (!result || !result->HasBoundNodes()) {
    // The won level still pays its plain reward and goes on.
    engine::Log::Error("bonus result screen cannot open; the plain reward is paid");
    if (object) engine::Destroy(object);
    // The reason matches the one GetRewards builds for a multiple of 1, so both plain payments are
    // booked alike.
    GameManager::AddCoin(GameSceneResult::CoinReward(), "game_bonus_result_multiple1");
    GameManager::AddGem(LevelGemReward(), "game_bonus_result_multiple1");
    // The callback gets a null popup here, so whoever passes it must accept one.
    if (onEnterNextLevel) onEnterNextLevel(nullptr);
    return;
  }
  result->Init(gameTime, continueTimes, defeatPlayerCount, skillCastTimes);
  result->onEnterNextLevel = std::move(onEnterNextLevel);
}

int32_t GameSceneBonusResult::LevelGemReward() {
  // Gems take no talent factor.
  const Level* level = LevelManager::instance().level();
  // Without a level or its template row the gem reward is 0, and the popup still opens.
  return level && level->template_ ? level->template_->gemReward : 0;
}

// Lists the nodes the other methods use without a check. The title and reward nodes are left out
// because popupTransforms skips any that are missing.
bool GameSceneBonusResult::HasBoundNodes() {
  return cctalentAddition() && ccgoldRewardCount() && ccgoldIcon() && ccgemRewardCount() && ccgemIcon() &&
         ccgetfree() && ccmultiple() && ccmultipleGoldIcon() && ccmultipleGemIcon() && ccnothanks() &&
         ccMoreGameTemplate();
}

void GameSceneBonusResult::Awake() {
  PopupPanel::Awake();
  ScreenLocalizer::Localize(gameObject());
  // Leaves the buttons unwired when a node is missing; Create makes the same check and destroys
  // the object.
  if (!HasBoundNodes()) return;
  ccmultiple_Text()->SetText("x" + engine::ToText(mMultiple));
  // The video's placement is the template's tag on the button.
  ccgetfree_CustomButton()->onClick.Add(this, [this] { OnClickGet(); });
  ccnothanks_CustomButton()->onClick.Add(this, [this] { OnClickNoThanks(); });
  GameSceneResult::PopInLate(ccnothanksTransform());
}

std::vector<engine::Transform*> GameSceneBonusResult::popupTransforms() {
  std::vector<engine::Transform*> parts;
  for (engine::GameObject* part : {cctitleBg(), ccrewardNode(), ccgetfree(), ccMoreGameTemplate()})
    if (part) parts.push_back(part->transform());
  return parts;
}

void GameSceneBonusResult::Init(float gameTime, int32_t continueTimes, int32_t defeatPlayerCount,
                                int32_t skillCastTimes) {
  mGameTime = gameTime;
  mContinueTimes = continueTimes;
  mDefeatPlayerCount = defeatPlayerCount;
  mSkillCastTimes = skillCastTimes;
  cctalentAddition_Text()->SetText(GameSceneResult::TalentAdditionText());
  // Both rewards are worked out once and kept, so GetRewards pays multiples of the very amounts
  // shown here.
  mGoldRewardCount = GameSceneResult::CoinReward();
  mGemRewardCount = LevelGemReward();
  ccgoldRewardCount_Text()->SetText(GameManager::KM(mGoldRewardCount));
  ccgemRewardCount_Text()->SetText(GameManager::KM(mGemRewardCount));
  if (auto* card = ccMoreGameTemplate()->GetComponent<ResultMoreGameCard>())
    card->Show();
  else
    ccMoreGameTemplate()->SetActive(false);
}

void GameSceneBonusResult::OnClickGet() {
  PlayRewardsVideo(ccgetfree_CustomButton()->adTrack, {ccgetfree_CustomButton(), ccnothanks_CustomButton()},
                   [this] { GetRewards(mMultiple); });
}

void GameSceneBonusResult::OnClickNoThanks() { GetRewards(1); }

void GameSceneBonusResult::GetRewards(int32_t multiple) {
  // Either button can lead here, and a video's answer can come late; the flag lets only the first
  // call pay.
  if (mPaid) return;
  mPaid = true;
  ccgetfree_CustomButton()->SetEnabled(false);
  ccnothanks_CustomButton()->SetEnabled(false);
  // The multiple also picks the icons the currencies fly from: the reward's own for 1, the video
  // button's otherwise.
  const bool plain = multiple == 1;
  TokenBox::FlyCoinFrom(plain ? ccgoldIconTransform() : ccmultipleGoldIconTransform());
  TokenBox::FlyGemFrom(plain ? ccgemIconTransform() : ccmultipleGemIconTransform());
  // Multiplied in 64 bits, since 5 x 500,000,000 = 2,500,000,000 is already past the int32_t limit
  // of 2,147,483,647.
  const int32_t coins = GameNumbers::Saturate(int64_t{multiple} * mGoldRewardCount);
  const int32_t gems = GameNumbers::Saturate(int64_t{multiple} * mGemRewardCount);
  const std::string reason = "game_bonus_result_multiple" + engine::ToText(multiple);
  GameManager::AddCoin(coins, reason);
  GameManager::AddGem(gems, reason);
  // Reports the coins and gems after multiplication, as they were added.
  GameManager::TrackEndPlay(GameManager::EndPlayType::success, mGameTime, mDefeatPlayerCount, 1.0f, "none",
                            mContinueTimes, "none", gems, multiple, coins, mSkillCastTimes);
  // Only moving on is delayed; the reward is already added and does not depend on this call.
  Invoke("OnEnterNextLevel", 1, [this] { OnEnterNextLevel(); });
}

void GameSceneBonusResult::OnEnterNextLevel() {
  if (onEnterNextLevel) onEnterNextLevel(this);
}

ENGINE_REGISTER_CLASS(GameSceneBonusResult, PopupPanel) {}
