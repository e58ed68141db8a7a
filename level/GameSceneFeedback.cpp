// Hit feedback and scene rewards of the game scene: hits become flashes,
// camera shakes with vibration, combo counts, kills and skill energy, and
// the rewards the level drops fly to the hero and are paid on arrival.
#include "combat/Entity.h"
#include "combat/HiddenProps.h"
#include "combat/InteractiveObject.h"
#include "combat/InteractiveRewardBox.h"
#include "combat/InteractiveWindmill.h"
#include "combat/Monster.h"
#include "combat/MonsterBomber.h"
#include "combat/Player.h"
#include "combat/SplatDecalProjection.h"
#include "data/GameManager.h"
#include "data/GameNumbers.h"
#include "level/SceneRewardController.h"
#include "data/tables/ConstantTemplate.h"
#include "data/tables/MainTemplate.h"
#include "data/tables/VibrationTemplate.h"
#include "engine/core/Engine.h"
#include "engine/tween/Ease.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/UITweens.h"
#include "level/ComboHits.h"
#include "level/GameScene.h"
#include "level/GameSceneSkillButton.h"
#include "shell/GameApplication.h"
#include "shell/SampleSound2D.h"

// Listeners get the reward row, the amount really credited and the object the reward came from.
// The amount can be 0 and the object can be null.
engine::Event<RowRef<SceneRewardTemplate>, int32_t, engine::GameObject*> GameScene::onSceneRewardPaid;
// The event is static and outlives any one scene, so the listeners are dropped by a process reset,
// registered once during static initialization.
const bool GameScene::kRewardResetRegistered = engine::Engine::AddProcessReset([] { onSceneRewardPaid.Clear(); });

// These events belong to the classes, not to the scene, and the handlers capture this. Each is
// added under this as its key, so UnsubscribeFeedback can remove it by owner alone. An event added
// here needs its matching Remove there, or it would go on calling a scene that is gone.
void GameScene::SubscribeFeedback() {
  Entity::onBeAttack.Add(this, [this](int32_t atk, Entity* sender) { OnBeAttack(atk, sender); });
  InteractiveRewardBox::onRewardsGetted.Add(
      this, [this](RowRef<SceneRewardTemplate> row, engine::Transform* point) { OnRewardBoxRewardsGetted(row, point); });
  InteractiveWindmill::onRewardsGetted.Add(
      this, [this](RowRef<SceneRewardTemplate> row, engine::Transform* point) { OnWindmillRewardsGetted(row, point); });
  MonsterBomber::onSelfDestroy.Add(this, [this] { OnMonsterBomberSelfDestroy(); });
  SplatDecalProjection::onGetRewards.Add(
      this, [this](SplatDecalProjection* sender, engine::Vector3 position) { OnSplatDecalGetRewards(sender, position); });
}

void GameScene::UnsubscribeFeedback() {
  Entity::onBeAttack.Remove(this);
  InteractiveRewardBox::onRewardsGetted.Remove(this);
  InteractiveWindmill::onRewardsGetted.Remove(this);
  MonsterBomber::onSelfDestroy.Remove(this);
  SplatDecalProjection::onGetRewards.Remove(this);
}

// Whether a hit wounds or kills is read from the hp at the time of the event: above 0 is a hit, 0
// or less a kill. Cases that break go on to ComboHit at the end; cases that return are left out of
// the combo, as hits on the hero and the follower are.
void GameScene::OnBeAttack(int32_t /*atk*/, Entity* sender) {
  using Taptic = TovApplication::TapticImpactType;
  if (!sender) return;
  const bool alive = sender->hp() > 0;
  switch (sender->type()) {
    case Entity::Type::player:
      if (engine::Image* flash = cchurtEffect_Image()) {
        // A fade still running from the last hit would pull the alpha down against the new one, so
        // it ends first. The flash then restarts at full red and fades out over 0.6 seconds.
        engine::Tweens::Kill(flash);
        flash->SetColor({1, 0, 0, 1});
        engine::UITweens::Fade(flash, 0, 0.6f)->SetEase(engine::Ease::InSine);
      }
      ShakeCamera(Taptic::Heavy);
      return;
    case Entity::Type::follower:
      return;
    case Entity::Type::monster:
      if (alive) {
        ShakeCamera(Taptic::Light);
      } else {
        // A kill also charges the skill button by its default amount. Energy rewards use the same
        // button with an explicit amount.
        ++mDefeatPlayerCount;
        if (mSkillButton) mSkillButton->AddEnergy();
        const auto* monster = dynamic_cast<Monster*>(sender);
        const bool bomber = monster && monster->template_() && monster->template_()->type == MonsterType::bomber;
        // A bomber's blast shakes through its own event; its kill only buzzes.
        if (bomber)
          GameApplication::Instance()->TapticImpact(Taptic::Medium);
        else
          ShakeCamera(Taptic::Medium);
      }
      break;
    case Entity::Type::obstacle:
      ShakeCamera(alive ? Taptic::Light : Taptic::Medium);
      break;
    case Entity::Type::hiddenProps:
      if (alive) {
        ShakeCamera(Taptic::Light);
      } else {
        const auto* prop = dynamic_cast<HiddenProps*>(sender);
        // The reward rises from the prop's centre. A prop without a reward row still shakes the
        // camera and counts for the combo.
        if (prop && prop->sceneRewardTemplate()) FlyReward(prop->sceneRewardTemplate(), prop->center(), engine::kUp, prop->gameObject());
        ShakeCamera(Taptic::Medium);
      }
      break;
    case Entity::Type::interactive: {
      const auto* prop = dynamic_cast<InteractiveObject*>(sender);
      // An interactive object that allows combo hits adds to the combo but does not shake the
      // camera here; one that does not leaves before both.
      if (!prop || !prop->canComboHit()) return;
      break;
    }
  }
  ComboHit();
}

void GameScene::ComboHit() {
  if (engine::GameObject* page = ccGamePage()) ComboHits::Show(page->transform());
}

// The vibration is sent first, so it is felt even when the camera cannot shake. Medium and Heavy
// have their own presets and every other strength takes the light one. A missing preset, a
// duration of 0 or no camera node ends the call after the vibration.
void GameScene::ShakeCamera(TovApplication::TapticImpactType tapticImpactType) {
  using Taptic = TovApplication::TapticImpactType;
  GameApplication::Instance()->TapticImpact(tapticImpactType);
  const ConstantTemplate& constants = *GameManager::config()->constant;
  const RowRef<VibrationTemplate>& preset = tapticImpactType == Taptic::Medium  ? constants.mediumVibrate
                                            : tapticImpactType == Taptic::Heavy ? constants.heavyVibrate
                                                                                : constants.lightVibrate;
  engine::GameObject* shaken = ccShakeCamera();
  if (!preset || preset->duration == 0 || !shaken) return;
  // The running shake ends at rest first, so shakes never drift the camera.
  engine::Tweens::Kill(shaken->transform(), true);
  engine::TransformTweens::ShakePosition(shaken->transform(), engine::Vector3(preset->strength), preset->duration,
                                         preset->vibrato, true)
      ->SetEase(engine::Ease::OutElastic);
}

void GameScene::OnMonsterBomberSelfDestroy() { ShakeCamera(TovApplication::TapticImpactType::Heavy); }

// With no point to fly from, the reward is paid at once. Otherwise it flies off along the point's
// forward direction and is paid on arrival.
void GameScene::OnRewardBoxRewardsGetted(const RowRef<SceneRewardTemplate>& rewardTemplate,
                                         engine::Transform* rewardsPoint) {
  if (!rewardsPoint) {
    OnSceneRewardsGetted(rewardTemplate);
    return;
  }
  FlyReward(rewardTemplate, rewardsPoint->position(), rewardsPoint->forward(), rewardsPoint->gameObject());
}

void GameScene::OnWindmillRewardsGetted(const RowRef<SceneRewardTemplate>& rewardTemplate,
                                        engine::Transform* rewardsPoint) {
  OnRewardBoxRewardsGetted(rewardTemplate, rewardsPoint);
}

// The reward starts 0.2 units in front of the decal so that it does not begin inside the surface:
// at (0, 1, 5) with forward (0, 0, -1) it starts at (0, 1, 4.8). Its row is looked up by the key
// of the decal's own template.
void GameScene::OnSplatDecalGetRewards(SplatDecalProjection* sender, const engine::Vector3& position) {
  if (!sender || !sender->template_()) return;
  const engine::Vector3 forward = sender->transform()->forward();
  FlyReward(SceneRewardTemplate::Tem(sender->template_()->key), position + 0.2f * forward, forward,
            sender->gameObject());
}

// Nothing is credited here; the controller calls back later with the row. The origin is kept in a
// Ref because its object may be destroyed during the flight. The callback holds the scene as a
// plain this, so the scene has to live until the reward lands.
void GameScene::FlyReward(const RowRef<SceneRewardTemplate>& rewardTemplate, const engine::Vector3& startPoint,
                          const engine::Vector3& forward, engine::GameObject* origin) {
  SceneRewardController::Create(rewardTemplate, startPoint, forward,
                                [this, from = engine::Ref<engine::GameObject>(origin)](
                                    const RowRef<SceneRewardTemplate>& row) { OnSceneRewardsGetted(row, from.Get()); });
}

// Both flown and direct rewards are paid here. The reason string names the source of the currency,
// so a row with key 7 gives SceneRewards_key_7. paid stays 0 unless a case below really credits
// something.
void GameScene::OnSceneRewardsGetted(const RowRef<SceneRewardTemplate>& rewardTemplate, engine::GameObject* origin) {
  if (!rewardTemplate) return;
  const std::string reason = "SceneRewards_key_" + rewardTemplate->key;
  int32_t paid = 0;
  switch (rewardTemplate->type) {
    case SplatRewardType::coin: {
      const float factor = mLevelTemplate ? mLevelTemplate->sceneCoinRewardFactor : 1;
      // Only coins scale with the level: a factor of 1.5 on a reward of 10 pays 15. Without a
      // level template the factor is 1.
      paid = GameNumbers::TruncateToInt(factor * static_cast<float>(rewardTemplate->rewardValue));
      GameManager::AddCoin(paid, reason);
      break;
    }
    case SplatRewardType::energy:
      // Energy counts as paid only when the button accepts it. With no button, or when AddEnergy
      // returns false, listeners are told 0.
      if (mSkillButton && mSkillButton->AddEnergy(static_cast<float>(rewardTemplate->rewardValue)))
        paid = rewardTemplate->rewardValue;
      break;
    case SplatRewardType::gem:
      GameManager::AddGem(rewardTemplate->rewardValue, reason);
      paid = rewardTemplate->rewardValue;
      break;
    case SplatRewardType::hp:
      if (Player* hero = mPlayer.Get()) {
        // The hp is measured before and after, so the event reports what the healing added and not
        // what the row promised: a reward of 20 that takes the hero from 90 to 100 is reported as
        // 10.
        const int32_t before = hero->hp();
        hero->Recover(rewardTemplate->rewardValue);
        paid = hero->hp() - before;
      }
      break;
    default:
      break;
  }
  // From here on every valid row is treated alike, even one that paid 0 or has an unknown type:
  // listeners are told, the sound plays if the row names one, and the camera shakes lightly.
  if (!onSceneRewardPaid.empty()) onSceneRewardPaid.Raise(rewardTemplate, paid, origin);
  if (!rewardTemplate->soundKey.empty()) SampleSound2D::PlayEffect(rewardTemplate->soundKey);
  ShakeCamera(TovApplication::TapticImpactType::Light);
}
