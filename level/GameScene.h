#pragma once
// The controller of the game scene, which is the home screen and the running
// level at once: it builds the level's map, hero, companion and HUD when it is
// created, starts the level at the first touch, walks the hero from trigger to
// trigger and opens the result screen after the last one. Touch, camera and
// turret aiming are in GameSceneTouch.cpp.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "combat/LevelScene.h"
#include "combat/TargetFollowing.h"
#include "data/Level.h"
#include "data/RowMap.h"
#include "data/tables/LevelTemplate.h"
#include "data/tables/SceneRewardTemplate.h"
#include "engine/core/Event.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "engine/render/Camera.h"
#include "engine/render/Material.h"
#include "engine/tween/Tween.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "shell/ChildAccessors.h"
#include "shell/CustomButton.h"
#include "shell/SceneBase.h"
#include "shell/TovApplication.h"
#include "shell/VistaEvent.h"

namespace engine {
class PointerEventData;
}
namespace BehaviorWorkflow {
class Trigger;
}
class Entity;
class Follower;
class GameSceneLevelInformation;
class GameSceneQuickUpgradeBar;
class GameSceneSightRange;
class GameSceneSkillButton;
class Player;
class PopupPanel;
class SecondaryWeapon;
class SplatDecalProjection;
class ShopData;
class ShopDataSecondWeapon;

class GameScene : public SceneBase, public LevelScene {
 public:
  enum class GameState : int32_t { normal = 0, battery = 1 };
  enum class AutoSliding : int32_t { none = 0, left = 1, right = 2 };

  // The tint of the hero, the companion, the secondary weapon, the skill
  // button and the props' paint.
  engine::Color playerColor{0.65f, 0.45f, 0, 1};
  engine::Color PlayerColor() const override { return playerColor; }
  bool mIsScreenTouching = false;
  engine::Vector2 mLastTouchScreenPos{0, 0};  // pixels
  AutoSliding mAutoSlidingState = AutoSliding::none;
  float mDragSlidingFactor = 0;
  GameState mGameState = GameState::normal;
  engine::Ref<Follower> mFollower;
  float mFollowerOffsetX = 0;  // the companion's sideways place in the camera's frame
  engine::Ref<Player> mPlayer;
  bool mIsGamePlay = false;
  // Why the level cannot be played (no stage, no hero, no weapon); empty when it can.
  std::string mUnbuiltReason;
  std::string mMapRefusal;  // why the level's map cannot be loaded or the map check refused it; empty when neither
  engine::Ref<SecondaryWeapon> mSecondaryWeapon;
  engine::Ref<GameSceneSkillButton> mSkillButton;  // none without a skill weapon in play
  engine::Ref<GameSceneSightRange> mSightRange;
  engine::Ref<GameSceneLevelInformation> mLevelInformation;
  RowRef<LevelTemplate> mLevelTemplate;
  const Level* mLevel = nullptr;
  int32_t mDefeatPlayerCount = 0;
  int32_t mContinueTimes = 0;
  float mPlayTimeRecord = 0;  // scaled game time at the level's start
  engine::Ref<engine::Transform> mBornPoint;
  bool mLastPlayerAI = false;
  engine::Vector3 mLastPlayerGuardPoint{0, 0, 0};  // the spot the fallen hero's AI held
  float mLastPlayerSpeed = 3.5f;
  engine::Ref<engine::GameObject> mPreviewSkillWeaponObject;
  engine::Ref<GameSceneQuickUpgradeBar> mGameSceneQuickUpgradeBar;
  engine::Ref<engine::RectTransform> mGameSceneQuickUpgradeBarRectTransform;

  CC_NODE(Canvas)
  CC_ENGINE_COMPONENT(Canvas, Canvas)
  CC_NODE(taptostart)
  CC_NODE(fullscreenEvent)
  CC_COMPONENT(fullscreenEvent, VistaEvent)
  CC_NODE(setting)
  CC_COMPONENT(setting, CustomButton)
  CC_ENGINE_COMPONENT(setting, RectTransform)
  CC_NODE(pause)
  CC_COMPONENT(pause, CustomButton)
  CC_ENGINE_COMPONENT(pause, RectTransform)
  CC_NODE(HomePage)
  CC_NODE(rightBtns)
  CC_ENGINE_COMPONENT(rightBtns, RectTransform)
  CC_NODE(leftBtns)
  CC_ENGINE_COMPONENT(leftBtns, RectTransform)
  CC_NODE(weaponBtn)
  CC_COMPONENT(weaponBtn, CustomButton)
  CC_NODE(secondaryWeaponBtn)
  CC_COMPONENT(secondaryWeaponBtn, CustomButton)
  CC_NODE(skillBtn)
  CC_COMPONENT(skillBtn, CustomButton)
  CC_NODE(talentBtn)
  CC_COMPONENT(talentBtn, CustomButton)
  CC_NODE(signinBtn)
  CC_COMPONENT(signinBtn, CustomButton)
  CC_NODE(oppoMoregameBtn)
  CC_COMPONENT(oppoMoregameBtn, CustomButton)
  CC_NODE(GamePage)
  CC_NODE(batterySight)
  CC_ENGINE_COMPONENT(batterySight, Image)
  CC_ENGINE_COMPONENT(batterySight, CanvasGroup)
  CC_NODE(autoSliding)
  CC_ENGINE_COMPONENT(autoSliding, Image)
  CC_ENGINE_COMPONENT(autoSliding, RectTransform)
  CC_NODE(hurtEffect)
  CC_ENGINE_COMPONENT(hurtEffect, Image)
  CC_NODE(HudLayer)
  CC_NODE(PopupLayer)
  CC_NODE(TopLayer)
  CC_NODE(Art3D)
  CC_NODE(FollowCamera)
  CC_COMPONENT(FollowCamera, TargetFollowing)
  CC_NODE(ShakeCamera)
  CC_NODE(MainCamera)
  CC_ENGINE_COMPONENT(MainCamera, Camera)

  // Leaves the home screen and starts the level, once.
  void StartGame();
  // Makes the hero at refTrans; it plays at once only when asked.
  void CreatePlayer(engine::Transform* refTrans, bool playImmediately);
  // Makes, keeps (same template) or removes the hero's secondary weapon.
  void CreateSecondaryWeapon(ShopDataSecondWeapon* data, bool forceReset);
  // Replaces the home preview of the skill weapon; none shows nothing.
  void CreateAndDisplayPreviewSkillWeapon(ShopData* shopData);
  void OnActivePlayerChanged();
  void OnKeyPointExit(BehaviorWorkflow::Trigger* trigger);
  void OnDelayShowResult();
  // The result screens' continue.
  void OnPreEnterNextLevel(PopupPanel* resultPanel);
  // One use more of each playing weapon that is not on trial.
  void UseWeaponCompleted();
  void OnClickPause();
  void OnClickSetting();
  void OnClickWeaponBtn();
  void OnClickSecondaryWeaponBtn();
  void OnClickSkillBtn();
  void OnClickTalentBtn();
  void OnClickSigninBtn();
  void OnClickOppoMoregameBtn();
  // Popups open: the home columns, settings and progress bar step aside, and
  // in a level the pause button and the hint go.
  void OnPopupCountChanged(int count);
  void ShowSetting();
  void HideSetting();
  void ShowPause();
  void HidePause();
  // Slides a corner button in or out; update runs it on unscaled time.
  void ShowBtn(engine::RectTransform* rectTrans, bool show, bool update);

  // Touch, camera and turret aiming.
  void OnSensitivityChanged(float sensitivity);
  void OnTouchScreenBegin(engine::PointerEventData& event);
  void OnDragScreen(engine::PointerEventData& event);
  // Also run without a touch: turret changes, death, the result.
  void OnTouchScreenEnd();
  void OnAutoSlidingScreen(AutoSliding state);
  // Degrees a drag of one pixel turns the camera, or the turret the hero sits in.
  float TurnPerPixel();
  void OnPlayerEnterBattery();
  void OnPlayerLeaveBattery();
  void ShowFollower();
  void HideFollower();
  // The crosshair's aim points, relayed to the companion and the secondary weapon.
  void OnUpdateSightTarget(engine::Vector3 t1, engine::Vector3 t2, const std::vector<engine::Vector3>* scatterTargets);
  void OnFollowerAttack(float nextAttackInterval);
  void PlayDelayShowSlideTips();
  void StopDelayShowSlideTips();
  void OnDelayShowSlideTips();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  // Skill casts of this level; 0 without a skill button.
  int32_t SkillCastTimes() const;
  void SubscribeTouch();
  void BuildMap();
  // Notes in mUnbuiltReason what keeps the built level from being played.
  void CheckBuilt();
  void CreateFollower();
  // The companion floats at the lower left of the view while the level runs.
  void FloatFollower();
  // The camera rig looks at the hero, within its turning limits.
  void FollowHero();
  // Whatever the drag, the camera keeps the middle of the hero's body in view.
  void KeepHeroInView();
  void SetSkybox();
  void SetFog();
  void SetWaterEdges();
  // The home buttons unlocked by the level number, and the tap-to-start hint
  // for the first levels.
  void ShowHomeButtons();
  // Tweens the companion's sideways place, tagged with the companion.
  void SlideFollower(float x);
  // The arrow at the screen edge the finger rests on.
  void ShowAutoSliding(AutoSliding state);
  // Pixels per canvas unit.
  float CanvasScale();
  // The edge zone of a point in pixels.
  AutoSliding AutoSlidingAt(const engine::Vector2& screenPos);
  void PlayTrigger(BehaviorWorkflow::Trigger* trigger);
  void WinLevel(BehaviorWorkflow::Trigger* trigger);
  // Says once when the level has run far past what its script can need.
  void WatchOverrun();

  std::shared_ptr<engine::Material> mSkybox;  // this scene's copy, turned slowly
  engine::TweenPtr mSkyboxTween;
  bool mLeavingLevel = false;  // the result's continue ran
  float mScriptSeconds = 0;  // game time the level's script can need at most
  bool mOverrunSaid = false;

  // --- hit feedback and rewards
 public:
  void OnBeAttack(int32_t atk, Entity* sender);
  // The phone's vibration and a shake of the camera of that strength.
  void ShakeCamera(TovApplication::TapticImpactType tapticImpactType);
  void OnMonsterBomberSelfDestroy();
  void OnRewardBoxRewardsGetted(const RowRef<SceneRewardTemplate>& rewardTemplate, engine::Transform* rewardsPoint);
  void OnWindmillRewardsGetted(const RowRef<SceneRewardTemplate>& rewardTemplate, engine::Transform* rewardsPoint);
  void OnSplatDecalGetRewards(SplatDecalProjection* sender, const engine::Vector3& position);
  // Pays a reward whose flight arrived, dropped by the origin (none when unknown).
  void OnSceneRewardsGetted(const RowRef<SceneRewardTemplate>& rewardTemplate, engine::GameObject* origin = nullptr);
  // Each scene reward paid: its row, the amount given (coins after the
  // level's factor) and the object that dropped it, or none.
  static engine::Event<RowRef<SceneRewardTemplate>, int32_t, engine::GameObject*> onSceneRewardPaid;

 private:
  void SubscribeFeedback();
  void UnsubscribeFeedback();
  void ComboHit();
  void FlyReward(const RowRef<SceneRewardTemplate>& rewardTemplate, const engine::Vector3& startPoint,
                 const engine::Vector3& forward, engine::GameObject* origin);
  static const bool kRewardResetRegistered;

  // --- death and revive
 public:
  // The active hero's death begins: the level waits on the revive popup.
  void OnPlayerDeath();
  // A level that cannot be built is passed over as a win would, with an
  // error naming it, unless no level at all can be built.
  void SkipUnbuiltLevel();
  // Each level passed over, by its number (from 1), as it is.
  static engine::Event<GameScene*, int32_t> onLevelPassedOver;
  // The home screen says that the levels cannot be played, and offers no start.
  void ShowNoLevelBuilds();
  // From the win on nothing may kill the hero, so no revive replaces the result.
  void ProtectWinner();
  // Every revive done: a new hero stands where the last one fell.
  static engine::Event<GameScene*> onPlayerRevived;

 private:
  static const bool kReviveResetRegistered;
  void SubscribeDeath();
  void TrackDeath(const std::string& choice, int32_t coinReward);
  void Revive(const std::string& choice);
  bool mIsWon = false;
  // The rest of a walk between stages that the death cut short, and its arrival.
  std::vector<engine::Vector3> mDeathWalk;
  std::function<void()> mDeathWalkArrival;

  // --- home screen: red dots, the upgrade bar, the guide, the offers and
  // the effects of a new or upgraded weapon
 public:
  void RefreshReddots();
  // Nothing on a hidden button.
  void ShowRedDot(engine::GameObject* parent, bool able);
  // True when the tutorial finger was shown.
  bool ShowGuide();
  // The unlocked weapon, else the recommended one, else the sign-in.
  void ShowPopup();
  void OnSelectedWeaponChanged(ShopData* shopData);
  void OnWeaponUpgrade(ShopData* shopData);
  void OnCoinChanged(int32_t count);
  void OnGemChanged(int32_t count);
  // The selection is followed from the start on.
  void Start() override;

 private:
  // The red dots and the upgrade bar the level number unlocks, then the
  // guide or one offer.
  void BuildHome();
  void SubscribeHome();
  void UnsubscribeHome();
  // The offered weapon plays the coming level on trial, which starts at once.
  void PlayTrial(ShopData* weapon);
};
