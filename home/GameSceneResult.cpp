/*
 * Shows the result of a won level and pays its coins, either plain or multiplied after a video.
 * Create instantiates the panel and hands the play statistics to Init, which fixes the reward and
 * the multiple and fills in the next weapon's progress. Both buttons end in GetRewards, which pays
 * once, reports the finished level and, a second later, calls the callback that leads to the next
 * level.
 */
#include "home/GameSceneResult.h"

#include "data/GameManager.h"
#include "data/GameNumbers.h"
#include "data/IShopManager.h"
#include "data/LevelManager.h"
#include "data/ScreenLocalizer.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Math.h"
#include "engine/core/Text.h"
#include "engine/tween/TransformTweens.h"
#include "engine/ui/UITweens.h"
#include "home/ResultMoreGameCard.h"
#include "panels/TokenBox.h"
#include "shell/GameApplication.h"
#include "shell/SampleSound2D.h"
#include "shell/TovUtils.h"
#include "shell/VistaAtlas.h"

namespace {

// Gives null when no level is loaded or it has no row; callers then fall back to zero.
const LevelTemplate* CurrentLevelRow() {
  const Level* level = LevelManager::instance().level();
  return level ? level->template_.get() : nullptr;
}

}  // namespace

// The callback receives the open panel, or null when the screen could not be built, so it must
// cope with both.
void GameSceneResult::Create(engine::Transform* parent, float gameTime, int32_t continueTimes,
                             int32_t defeatPlayerCount, int32_t skillCastTimes,
                             std::function<void(PopupPanel*)> onEnterNextLevel) {
  engine::GameObject* object = TovUtils::Instantiate(kTemplate, parent);
  GameSceneResult* result = object ? object->AddComponent<GameSceneResult>() : nullptr;
  if (!result || !result->HasBoundNodes()) {
    // The won level still pays its plain reward and goes on.
    engine::Log::Error("level result screen cannot open; the plain reward is paid");
    if (object) engine::Destroy(object);
    GameManager::AddCoin(CoinReward(), "game_result_multiple1");
    if (onEnterNextLevel) onEnterNextLevel(nullptr);
    return;
  }
  result->Init(gameTime, continueTimes, defeatPlayerCount, skillCastTimes);
  result->onEnterNextLevel = std::move(onEnterNextLevel);
}

// Truncates after applying the gold factor: a row reward of 130 at factor 1.25 is 162.5 and pays
// 162. Without a level row the reward is 0.
int32_t GameSceneResult::CoinReward() {
  const LevelTemplate* row = CurrentLevelRow();
  const float coinReward = row ? static_cast<float>(row->coinReward) : 0.0f;
  return GameNumbers::TruncateToInt(GameManager::commonAttributeSet_game_gold_factor() * coinReward);
}

std::string GameSceneResult::TalentAdditionText() {
  const float factor = GameManager::commonAttributeSet_game_gold_factor();
  return GameManager::GetText("@11003", GameNumbers::RoundToInt((factor - 1) * 100));
}

void GameSceneResult::PopInLate(engine::Transform* nothanks) {
  // Later on later levels, on the wall clock; until then it takes no tap.
  const float levelIndex = static_cast<float>(LevelManager::instance().levelIndex());
  nothanks->SetLocalScale({0, 0, 0});
  // The delay grows by a tenth of a second per level index and stops at two seconds: index 0 waits
  // 1 s, index 4 waits 1.4 s, index 10 and above wait 2 s.
  engine::TransformTweens::Scale(nothanks, 1.0f, 0.15f)
      ->SetEase(engine::Ease::OutBack)
      ->SetDelay(1 + engine::Clamp01(levelIndex * 0.1f))
      ->SetTimeBase(engine::TimeBase::Unscaled);
}

bool GameSceneResult::HasBoundNodes() {
  return cctitle() && cctalentAddition() && ccgoldRewardCount() && ccgoldIcon() && ccrecommendWeapon() &&
         ccweaponName() && cclight() && ccrecommendIcon() && ccunlockProgress() && ccweaponUnlockDescription() &&
         cccomingsoon() && ccget() && ccmultiple() && ccmultipleRewardCount() && ccmultipleGoldIcon() &&
         ccnothanks() && ccMoreGameTemplate();
}

void GameSceneResult::Awake() {
  PopupPanel::Awake();
  ScreenLocalizer::Localize(gameObject());
  if (!HasBoundNodes()) return;
  // The index counts from zero, so index 4 is titled as level 5.
  cctitle_Text()->SetText(GameManager::GetText("@11001", LevelManager::instance().levelIndex() + 1));
  ccget_CustomButton()->onClick.Add(this, [this] { OnClickGet(); });
  ccget_CustomButton()->SetAdsTag(GameManager::eAdsTag::reward_game_result_getfree);
  ccnothanks_CustomButton()->onClick.Add(this, [this] { OnClickNoThanks(); });
  PopInLate(ccnothanksTransform());
}

// The title background, the reward node and the recommendation are not among the nodes
// HasBoundNodes demands, so missing ones are left out here instead of being dereferenced.
std::vector<engine::Transform*> GameSceneResult::popupTransforms() {
  std::vector<engine::Transform*> parts;
  for (engine::GameObject* part : {cctitleBg(), ccrewardNode(), ccrecommend(), ccget(), ccMoreGameTemplate()})
    if (part) parts.push_back(part->transform());
  return parts;
}

void GameSceneResult::Init(float gameTime, int32_t continueTimes, int32_t defeatPlayerCount,
                           int32_t skillCastTimes) {
  mGameTime = gameTime;
  mContinueTimes = continueTimes;
  mDefeatPlayerCount = defeatPlayerCount;
  mSkillCastTimes = skillCastTimes;
  cctalentAddition_Text()->SetText(TalentAdditionText());
  // Kept for the payout, so the coins paid match the number shown even if the gold factor changes
  // while the screen is open.
  mRewardCount = CoinReward();
  // Read once: a remote value that arrives later leaves an open screen as it is.
  mMultiple = GameManager::gameResultRewardMultiple();
  ccgoldRewardCount_Text()->SetText(GameManager::KM(mRewardCount));
  // The product is widened to 64 bits before it is brought back into range: 1,500,000,000 times 3
  // would overflow an int32_t. GetRewards computes the payout the same way, so label and payment
  // agree.
  ccmultipleRewardCount_Text()->SetText(GameManager::KM(GameNumbers::Saturate(int64_t{mRewardCount} * mMultiple)));
  ccmultiple_Text()->SetText("x" + engine::ToText(mMultiple));
  if (auto* card = ccMoreGameTemplate()->GetComponent<ResultMoreGameCard>())
    card->Show();
  else
    ccMoreGameTemplate()->SetActive(false);
  ResetRecommend();
}

// Fills the recommendation from the weapon GetNewWeapon returns for this level; with none, the
// whole block is hidden and no animation starts.
void GameSceneResult::ResetRecommend() {
  const ShopData* weapon = IShopManager::GetNewWeapon(LevelManager::instance().level(), true);
  if (!weapon) {
    ccrecommendWeapon()->SetActive(false);
    return;
  }
  ccweaponName_Text()->SetText(weapon->name());
  engine::Image* icon = ccrecommendIcon_Image();
  icon->SetSprite(VistaAtlas::GetSprite(weapon->icon()));
  icon->SetNativeSize();
  // Levels still to win after this one; a locked weapon never gives fewer than 0.
  const int32_t remaining = weapon->unlockLevel() - LevelManager::instance().levelIndex() - 2;
  ccweaponUnlockDescription_Text()->SetText(remaining != 0 ? GameManager::GetText("@11006", remaining)
                                                           : GameManager::GetText("@11007"));
  const LevelTemplate* row = CurrentLevelRow();
  engine::Image* progress = ccunlockProgress_Image();
  progress->SetFillAmount(0);
  // Fills from empty over one second after a half-second delay. The reveal hangs on its
  // completion, so it comes about 1.5 seconds in, and only for a weapon with no levels left to
  // win.
  engine::UITweens::Fill(progress, row ? row->resultRecommendedProgress : 0.0f, 1)
      ->SetDelay(0.5f)
      ->OnComplete([this, remaining] {
        if (remaining == 0) RevealRecommend();
      });
  // Starts fully transparent; RevealRecommend later fades it in.
  cclight_Image()->SetColor({1, 1, 1, 0});
  cccomingsoon()->SetActive(false);
}

void GameSceneResult::RevealRecommend() {
  GameManager::Display(ccrecommendIcon_Image());
  engine::UITweens::Fade(cclight_Image(), 1, 0.3f);
  SampleSound2D::PlayEffect("1046");
  GameApplication::Instance()->TapticImpact(TovApplication::TapticImpactType::Heavy);
}

// The multiplied reward is paid from the callback handed to the video call, not from the tap
// itself.
void GameSceneResult::OnClickGet() {
  PlayRewardsVideo(GameManager::eAdsTag::reward_game_result_getfree,
                   {ccget_CustomButton(), ccnothanks_CustomButton()}, [this] { GetRewards(mMultiple); });
}

void GameSceneResult::OnClickNoThanks() { GetRewards(1); }

// The first call wins: mPaid is set before anything is paid, so a second tap, or a video reward
// arriving after the plain one was taken, adds nothing.
void GameSceneResult::GetRewards(int32_t multiple) {
  if (mPaid) return;
  mPaid = true;
  ccget_CustomButton()->SetEnabled(false);
  ccnothanks_CustomButton()->SetEnabled(false);
  // The coins fly from the icon beside the amount chosen; a configured multiple of 1 counts as the
  // plain one.
  TokenBox::FlyCoinFrom(multiple == 1 ? ccgoldIconTransform() : ccmultipleGoldIconTransform());
  const int32_t coins = GameNumbers::Saturate(int64_t{multiple} * mRewardCount);
  GameManager::AddCoin(coins, "game_result_multiple" + engine::ToText(multiple));
  // The one-second wait leaves the coin flight time to be seen before the callback moves on.
  Invoke("OnEnterNextLevel", 1, [this] { OnEnterNextLevel(); });
  GameManager::TrackEndPlay(GameManager::EndPlayType::success, mGameTime, mDefeatPlayerCount, 1.0f, "none",
                            mContinueTimes, "none", 0, multiple, coins, mSkillCastTimes);
}

// Passes this panel to the callback; the screen does not close itself here.
void GameSceneResult::OnEnterNextLevel() {
  if (onEnterNextLevel) onEnterNextLevel(this);
}

ENGINE_REGISTER_CLASS(GameSceneResult, PopupPanel) {}
