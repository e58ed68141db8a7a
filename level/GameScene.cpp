/*
 * Runs one level from the home page to its result. Awake subscribes to the shared events and
 * builds the map, hero, weapons and HUD with the game page hidden; StartGame switches to play and
 * starts the map's main trigger. When a trigger exits, the hero either walks to the next stage,
 * whose trigger is then played the same way, or wins, and the result popup leads on to the next
 * scene. mPlayer follows the active hero and can be none, and mIsGamePlay decides which buttons a
 * popup moves.
 */
#include "level/GameScene.h"

#include <array>

#include "combat/Follower.h"
#include "combat/Player.h"
#include "combat/PlayerDoll.h"
#include "combat/SecondaryWeapon.h"
#include "combat/SplatManager.h"
#include "combat/TargetFollowing.h"
#include "data/GameManager.h"
#include "data/IShopManager.h"
#include "data/LevelManager.h"
#include "data/ScreenLocalizer.h"
#include "data/ShopDataPrimaryWeapon.h"
#include "data/ShopDataSecondWeapon.h"
#include "data/ShopDataSkillWeapon.h"
#include "data/ShopManagerPrimaryWeapon.h"
#include "data/ShopManagerSecondaryWeapon.h"
#include "data/ShopManagerSkill.h"
#include "data/tables/ConstantTemplate.h"
#include "data/tables/MainTemplate.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "engine/platform/JavaClass.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/Shader.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "home/GameSceneBonusResult.h"
#include "home/GameSceneResult.h"
#include "level/GameSceneLevelInformation.h"
#include "level/GameSceneSightRange.h"
#include "level/GameSceneSkillButton.h"
#include "level/LevelMapCheck.h"
#include "level/LevelOverrun.h"
#include "level/PlayerLocation.h"
#include "level/workflow/LeaveMecha.h"
#include "level/workflow/Runtime.h"
#include "panels/PausePopupPanel.h"
#include "panels/SettingPopupPanel.h"
#include "panels/SignintPage.h"
#include "panels/TalentPage.h"
#include "panels/TokenBox.h"
#include "shell/DevicePerformanceUtil.h"
#include "shell/DifferenceManager.h"
#include "shell/GameApplication.h"
#include "shell/LoadingScene.h"
#include "shell/PopupPanel.h"
#include "shell/SampleSound2D.h"
#include "shell/TovUtils.h"
#include "shop/RecommendBuyPanel.h"
#include "shop/WeaponScene.h"

namespace {

constexpr const char* kWaterEdgeKeyword = "__WATER_SURFACE_EDGE_ON__";

// Usable only once Awake has found the config and its constants; nothing is checked here.
const ConstantTemplate& Constants() { return *GameManager::config()->constant; }

// The primary, secondary and skill weapons in play, in that order; each may be none.
std::array<ShopData*, 3> PlayingWeapons() {
  return {GameManager::playingPrimaryWeapon, GameManager::playingSecondaryWeapon, GameManager::playingSkillWeapon};
}

}  // namespace

void GameScene::Awake() {
  SceneBase::Awake();
  if (!ccCanvas()) {
    engine::Log::Error("GameScene: '{}' holds no scene template; nothing is built", gameObject()->name());
    return;
  }
  if (!GameManager::config() || !GameManager::config()->constant) {
    engine::Log::Error("GameScene: the game data holds no constants; nothing is built");
    return;
  }
  ScreenLocalizer::Localize(gameObject());
  SubscribeFeedback();
  // Has to be subscribed before CreatePlayer runs below: making the hero raises this event, and
  // its handler is what sets mPlayer.
  Player::onActivePlayerChanged.Add(this, [this] { OnActivePlayerChanged(); });
  BehaviorWorkflow::LeaveMecha::onCreatePlayer.Add(
      this, [this](engine::Transform* refTrans, bool playImmediately) { CreatePlayer(refTrans, playImmediately); });
  GameManager::onSensitivityChanged.Add(this, [this](float sensitivity) { OnSensitivityChanged(sensitivity); });
  PopupPanel::onPopupChanged.Add(this, [this](int count) { OnPopupCountChanged(count); });
  SubscribeHome();

  ccweaponBtn_CustomButton()->onClick.Add(this, [this] { OnClickWeaponBtn(); });
  ccsecondaryWeaponBtn_CustomButton()->onClick.Add(this, [this] { OnClickSecondaryWeaponBtn(); });
  ccskillBtn_CustomButton()->onClick.Add(this, [this] { OnClickSkillBtn(); });
  cctalentBtn_CustomButton()->onClick.Add(this, [this] { OnClickTalentBtn(); });
  ccsigninBtn_CustomButton()->onClick.Add(this, [this] { OnClickSigninBtn(); });
  ccoppoMoregameBtn_CustomButton()->onClick.Add(this, [this] { OnClickOppoMoregameBtn(); });
  ccoppoMoregameBtn()->SetActive(DifferenceManager::showOppoMoregame());

  // Applies the current value by hand, as the event subscribed above reports only later changes.
  OnSensitivityChanged(GameManager::sensitivity());
  // Comes before the hero is made, because OnActivePlayerChanged builds the secondary weapon from
  // the playing weapons, and the follower is equipped from them too.
  GameManager::RefreshPlayingWeapons();
  SampleSound2D::PlayBackground("2001", 1, 1);
  cchurtEffect_Image()->SetColor({1, 0, 0, 0});
  ccbatterySight_CanvasGroup()->SetAlpha(0);

  mLevel = LevelManager::instance().level();
  // Without a level the template stays null, and the building steps that read it return early or
  // fall back.
  mLevelTemplate = mLevel ? mLevel->template_ : nullptr;
  ccGamePage()->SetActive(false);
  ccautoSliding_Image()->SetColor({1, 1, 1, 0});

  mSightRange = GameSceneSightRange::Create(ccGamePageTransform());
  if (mSightRange)
    mSightRange->onUpdateSightTarget.Add(
        this, [this](engine::Vector3 t1, engine::Vector3 t2, const std::vector<engine::Vector3>* scatterTargets) {
          OnUpdateSightTarget(t1, t2, scatterTargets);
        });
  // The progress bar is HUD: popups opened over the level cover it.
  mLevelInformation = GameSceneLevelInformation::Create(ccHudLayerTransform());
  TokenBox::Create(ccTopLayerTransform());
  SubscribeTouch();
  BuildMap();
  mBornPoint = engine::GameObject::Create("__BornPoint__")->transform();

  // The main trigger comes with the map, so BuildMap has to run first. The hero is made at that
  // trigger but not yet played. The error is kept for the case where no refusal was recorded, so a
  // rejected map is not reported twice.
  if (BehaviorWorkflow::Trigger* main = BehaviorWorkflow::Runtime::instance()->mainTrigger())
    CreatePlayer(main->transform(), false);
  else if (mMapRefusal.empty())
    engine::Log::Error("GameScene: the level's map holds no trigger; the hero has no place to stand");
  // The preview hangs under the hero, so it can be made only after the hero.
  CreateAndDisplayPreviewSkillWeapon(ShopManagerSkill::Instance()->selected());
  CreateFollower();

  FollowHero();
  SetSkybox();
  SetFog();
  SetWaterEdges();
  ShowSetting();
  ShowHomeButtons();
  BuildHome();
  CheckBuilt();
}

void GameScene::ShowHomeButtons() {
  const ConstantTemplate& constants = Constants();
  // The index counts from 0 and the table's levels from 1. With index 4 the number is 5: a button
  // that unlocks at level 5 shows, while a tap hint with hide level 5 is already gone.
  const int32_t levelNumber = LevelManager::instance().levelIndex() + 1;
  cctaptostart()->SetActive(levelNumber < constants.taptostartHideLevel);
  ccsigninBtn()->SetActive(levelNumber >= constants.signinUnlockLevel);
  cctalentBtn()->SetActive(levelNumber >= constants.talentUnlockLevel);
  ccweaponBtn()->SetActive(levelNumber >= constants.primaryWeaponUnlockLevel);
  ccskillBtn()->SetActive(levelNumber >= constants.skillWeaponUnlockLevel);
  ccsecondaryWeaponBtn()->SetActive(levelNumber >= constants.secondaryWeaponUnlockLevel);
}

void GameScene::Update() {
  SceneBase::Update();
  OnAutoSlidingScreen(mAutoSlidingState);
  WatchOverrun();
  // The back key quits, at home and in a level, but not under a scene change.
  if (!LoadingScene::Loading && engine::Input::GetKeyUp(engine::KeyCode::Escape))
    GameApplication::Instance()->QuitApp();
}

void GameScene::OnDestroy() {
  SceneBase::OnDestroy();
  // The sky's tween loops for ever and would run on after the scene if it were not killed here.
  if (mSkyboxTween) mSkyboxTween->Kill();
  mSkybox.reset();
  // Render settings are shared by all scenes, so the sky and fog are taken back here; SetFog
  // returns without touching them on a level that has none.
  engine::RenderSettings& render = engine::RenderSettings::Current();
  render.skybox = nullptr;
  render.fog = false;
  UnsubscribeFeedback();
  // These events are static and outlive the scene. A handler left on them would call into a
  // destroyed object when the next scene makes its hero or opens a popup.
  Player::onActivePlayerChanged.Remove(this);
  BehaviorWorkflow::LeaveMecha::onCreatePlayer.Remove(this);
  GameManager::onSensitivityChanged.Remove(this);
  PopupPanel::onPopupChanged.Remove(this);
  UnsubscribeHome();
  SplatManager::instance().Release();
}

void GameScene::BuildMap() {
  if (!mLevelTemplate) {
    engine::Log::Error("GameScene: there is no level to build");
    return;
  }
  engine::GameObject* map = TovUtils::Instantiate(mLevelTemplate->mapResPath, ccArt3DTransform());
  // A map that cannot be loaded was said why as it was loaded.
  mMapRefusal = map ? LevelMapCheck::Refusal(mLevelTemplate->mapResPath, *map) : "its map cannot be loaded";
  if (!mMapRefusal.empty()) {
    // A broken map is not played: without it the level has no stage to start.
    engine::DestroyImmediate(map);
    return;
  }
  if (!map || DevicePerformanceUtil::lastPerformanceLevel() != DevicePerformanceLevel::Low) return;
  // Low-end devices go without the map's extra scenery.
  if (engine::Transform* attachment = map->transform()->Find("Attachment"))
    engine::DestroyImmediate(attachment->gameObject());
}

void GameScene::SetSkybox() {
  if (!mLevelTemplate) return;
  const auto source = TovUtils::ResourcesLoad<engine::Material>(mLevelTemplate->skyBox);
  if (!source) return;
  // The sky is a copy, so turning it does not write the angle into the loaded asset.
  mSkybox = std::make_shared<engine::Material>(*source);
  mSkybox->SetFloat("_Rotation", 0);
  engine::RenderSettings::Current().skybox = mSkybox;
  // The tween holds the sky weakly, so it does not keep the material alive; once the sky is gone
  // the getter answers 0 and the setter does nothing.
  const std::weak_ptr<engine::Material> sky = mSkybox;
  // One full turn takes 360 s, 1 degree a second. Linear easing with a restart hides the seam,
  // since 360 and 0 degrees look the same.
  mSkyboxTween = engine::Tweens::To<float>([sky] { return sky.expired() ? 0.0f : sky.lock()->GetFloat("_Rotation"); },
                                           [sky](const float& angle) {
                                             if (auto material = sky.lock()) material->SetFloat("_Rotation", angle);
                                           },
                                           360.0f, 360)
                     ->SetEase(engine::Ease::Linear)
                     ->SetLoops(-1, engine::LoopType::Restart);
}

void GameScene::FollowHero() {
  TargetFollowing* rig = ccFollowCamera_TargetFollowing();
  // On the home page the camera follows the hero; StartGame moves the target to the first trigger,
  // and the walks between stages move it back to the hero for a while.
  rig->target = mPlayer ? mPlayer->transform() : nullptr;
  rig->minYawX = -30;
  rig->maxYawX = 30;
  rig->minYawY = -90;
  rig->maxYawY = 90;
  rig->viewCamera = ccMainCamera_Camera();
  rig->UpdateImmediate();
}

void GameScene::SetWaterEdges() {
  if (mLevelTemplate && mLevelTemplate->waterEdgeRender) {
    ccMainCamera_Camera()->rendersDepthTexture = true;
    engine::Shader::EnableKeyword(kWaterEdgeKeyword);
  } else {
    // The keyword is global shader state, so a level without water edges has to switch it off, or
    // it would keep the setting of the level before.
    engine::Shader::DisableKeyword(kWaterEdgeKeyword);
  }
}

void GameScene::SetFog() {
  if (!mLevelTemplate || !mLevelTemplate->fog) return;
  engine::RenderSettings& render = engine::RenderSettings::Current();
  const float farClip = ccMainCamera_Camera()->farClipPlane;
  render.fog = true;
  render.fogColor = mLevelTemplate->fogColor;
  render.fogMode = engine::FogMode::Linear;
  // The fog is complete just before the far plane, so scenery fades out instead of being cut off.
  // With a far plane at 100 it starts at 85 and is full at 99.
  render.fogEndDistance = farClip - 1;
  render.fogStartDistance = farClip - 15;
}

void GameScene::CreatePlayer(engine::Transform* refTrans, bool playImmediately) {
  if (!mLevelTemplate) return;
  // Making the hero makes it the active one, which runs OnActivePlayerChanged.
  PlayerDoll::Create(refTrans, playerColor, mLevelTemplate->playerHP, mLevelTemplate->playerATK,
                     mLevelTemplate->playerPursueRange);
  // Player::active() is read after Create, so it is the new hero. The first hero is made with
  // playImmediately false and waits for StartGame to play it.
  if (playImmediately && Player::active()) Player::active()->Play();
}

void GameScene::CreateFollower() {
  mFollower = Follower::Create(ccArt3DTransform(), playerColor);
  if (!mFollower) return;
  mFollower->onAttack.Add(this, [this](float nextAttackInterval) { OnFollowerAttack(nextAttackInterval); });
  if (mPlayer) {
    engine::Transform* hero = mPlayer->transform();
    // The offset is in the hero's own frame, so the follower stands beside the hero whichever way
    // the trigger faces. This is only the home page pose; FloatFollower ties it to the camera when
    // play starts.
    mFollower->transform()->SetPosition(hero->TransformPoint({-0.6f, 0.7f, 0}));
    mFollower->transform()->SetRotation(hero->rotation() * engine::EulerToQuaternion({0, -15, 0}));
  }
  if (ShopDataPrimaryWeapon* weapon = GameManager::playingPrimaryWeapon)
    mFollower->Equip(weapon->template_(), &weapon->playingAttributeSet());
}

// Runs for the first hero and again whenever another becomes active, such as after leaving a
// mecha. What hangs on the hero itself, its events, the camera's kept point and the secondary
// weapon's target, has to be set up again here.
void GameScene::OnActivePlayerChanged() {
  mPlayer = Player::active();
  if (!mPlayer) return;
  // Detaching keeps the world pose, so the hero stays where it was made and no longer moves with a
  // parent.
  mPlayer->transform()->SetParent(nullptr, true);
  KeepHeroInView();
  mPlayer->onEnterBattery.Add(this, [this] { OnPlayerEnterBattery(); });
  mPlayer->onLeaveBattery.Add(this, [this] { OnPlayerLeaveBattery(); });
  SubscribeDeath();
  // Without a forced reset, a weapon of the same template is kept and only pointed at the new
  // hero.
  CreateSecondaryWeapon(GameManager::playingSecondaryWeapon, false);
}

void GameScene::KeepHeroInView() {
  TargetFollowing* rig = ccFollowCamera_TargetFollowing();
  engine::Transform* hero = mPlayer->transform();
  // Set apart from the rig's target, which during a stage is the trigger and not the hero.
  rig->kept = hero;
  const engine::Collider* body = mPlayer->GetComponent<engine::Collider>();
  // The body's centre is stored in the hero's local space, so it stays right as the hero moves and
  // turns; without a collider the hero's origin serves.
  rig->keptPoint = body ? hero->InverseTransformPoint(body->bounds().center) : engine::Vector3(0, 0, 0);
}

// Brings the weapon in line with data: the same template is kept, another one replaces it, and
// none removes it. forceReset rebuilds even the same template. The later checks count on
// mSecondaryWeapon reading as none once its object is destroyed.
void GameScene::CreateSecondaryWeapon(ShopDataSecondWeapon* data, bool forceReset) {
  if (forceReset && mSecondaryWeapon) engine::DestroyImmediate(mSecondaryWeapon->gameObject());
  if (data) {
    if (!mSecondaryWeapon || mSecondaryWeapon->template_() != data->template_()) {
      if (mSecondaryWeapon) engine::DestroyImmediate(mSecondaryWeapon->gameObject());
      engine::Transform* hero = mPlayer ? mPlayer->transform() : nullptr;
      mSecondaryWeapon = SecondaryWeapon::Create(data->template_(), &data->playingAttributeSet(), playerColor, hero);
    }
  } else if (mSecondaryWeapon) {
    engine::DestroyImmediate(mSecondaryWeapon->gameObject());
  }
  // A mecha leaves the weapon's rig as it was.
  if (mSecondaryWeapon && mPlayer && !mPlayer->isMecha() && mSecondaryWeapon->targetFollowing())
    mSecondaryWeapon->targetFollowing()->target = mPlayer->transform();
}

void GameScene::CreateAndDisplayPreviewSkillWeapon(ShopData* shopData) {
  // The old preview goes before anything is checked, so a call with no weapon simply clears it.
  if (mPreviewSkillWeaponObject) engine::Destroy(mPreviewSkillWeaponObject.Get());
  mPreviewSkillWeaponObject = nullptr;
  if (!shopData || !mPlayer) return;
  engine::GameObject* preview = TovUtils::Instantiate(shopData->previewResPath(), mPlayer->transform());
  if (!preview) return;
  engine::Transform* t = preview->transform();
  t->SetLocalPosition({-0.6f, 1, 0.6f});
  t->SetLocalEulerAngles({0, 45, 0});
  // It drops onto the ground beside the hero.
  engine::TransformTweens::LocalMoveY(t, 0, 0.6f)->SetEase(engine::Ease::OutBounce);
  mPreviewSkillWeaponObject = preview;
}

void GameScene::StartGame() {
  // A second start is ignored, and a level with a reason in mUnbuiltReason stays on the home page.
  if (mIsGamePlay || !mUnbuiltReason.empty()) return;
  if (mPreviewSkillWeaponObject) engine::Destroy(mPreviewSkillWeaponObject.Get());
  SampleSound2D::PlayBackground("2002", 1, 1);
  PlayerLocation::Create(ccGamePageTransform());
  // Set before the pages switch, as OnPopupCountChanged uses it to choose between the pause button
  // and the home page's buttons.
  mIsGamePlay = true;
  ccHomePage()->SetActive(false);
  HideSetting();
  ShowPause();

  BehaviorWorkflow::Trigger* main = BehaviorWorkflow::Runtime::instance()->mainTrigger();
  TargetFollowing* rig = ccFollowCamera_TargetFollowing();
  // The camera leaves the hero for the first stage's trigger, with the smoothness meant for
  // stages; OnKeyPointExit changes both for the walk and sets them back on arrival.
  rig->target = main ? main->transform() : nullptr;
  rig->smoothness = static_cast<float>(Constants().triggerCameraSmoothness);
  rig->following = {0, 5, -8};
  rig->baseYawX = 10;
  rig->baseYawY = -5;
  rig->UpdateImmediate();

  if (mPlayer) {
    mPlayer->StartAI();
    mPlayer->Play();
  }
  if (mFollower) mFollower->Play();
  if (main) {
    PlayTrigger(main);
    if (mLevelInformation) mLevelInformation->ShowTrigger(main);
  }
  // Without a skill weapon there is no button, and SkillCastTimes then reports 0.
  if (ShopDataSkillWeapon* skill = GameManager::playingSkillWeapon)
    mSkillButton = GameSceneSkillButton::Create(ccGamePageTransform(), playerColor, skill->template_(),
                                                &skill->playingAttributeSet());
  ccGamePage()->SetActive(true);
  if (mSightRange && mFollower) mSightRange->SetTemplate(mFollower->template_());
  FloatFollower();
  // The start of play for both the overrun check and the times reported at the end.
  mPlayTimeRecord = engine::Time::time();
  mScriptSeconds = LevelOverrun::ScriptSeconds(*BehaviorWorkflow::Runtime::instance());
  GameManager::TrackStartPlay();
}

// Reports a level that runs longer than its script allows, once, and does not stop it. With a
// limit of 90 s, 90 exactly still passes and the first frame beyond it is reported. A won level is
// no longer watched.
void GameScene::WatchOverrun() {
  if (!mIsGamePlay || mIsWon || mOverrunSaid) return;
  const float played = engine::Time::time() - mPlayTimeRecord;
  if (played <= mScriptSeconds) return;
  mOverrunSaid = true;
  LevelOverrun::Say(LevelManager::instance().levelIndex(), mLevelTemplate ? mLevelTemplate->mapResPath : "", played,
                    mScriptSeconds);
}

void GameScene::PlayTrigger(BehaviorWorkflow::Trigger* trigger) {
  // A stage started before its own start-up ran (a start in the scene's
  // first frame) is set up here; its start-up then finds it done.
  if (trigger->state() == BehaviorWorkflow::State::idle) trigger->ProcessSetup();
  // Subscribed before Play, so a stage that ends inside that call is still heard.
  trigger->onExit.Add(this, [this](BehaviorWorkflow::Trigger* exited) { OnKeyPointExit(exited); });
  trigger->Play();
}

void GameScene::FloatFollower() {
  if (!mFollower || !mFollower->targetFollowing()) return;
  engine::Camera* camera = ccMainCamera_Camera();
  TargetFollowing* rig = mFollower->targetFollowing();
  // Tied to the camera, the follower travels with the view instead of with the hero.
  rig->target = camera->transform();
  rig->orientation = TargetFollowing::Orientation::Forward;
  // The lower left corner of the view, three units ahead, in the camera's frame.
  const engine::Vector3 corner = camera->ViewportToWorldPoint({0, 0, 3});
  // Measured from the view's left edge, so the follower sits 0.55 inside it on wide and narrow
  // screens alike. A corner at x = -1.2 gives -0.65. The height is fixed and does not follow the
  // screen.
  mFollowerOffsetX = camera->transform()->InverseTransformPoint(corner).x + 0.55f;
  rig->following = {mFollowerOffsetX, -1.65f, 3};
  rig->baseYawY = 60;
}

void GameScene::OnKeyPointExit(BehaviorWorkflow::Trigger* trigger) {
  // Removed first, so this stage cannot advance the level twice.
  trigger->onExit.Remove(this);
  if (mLevelInformation) mLevelInformation->EnterNextTrigger();
  BehaviorWorkflow::Trigger* next = trigger->next.Get();
  if (!next) {
    WinLevel(trigger);
    return;
  }
  // Stages without nodes are only places on the way.
  std::vector<engine::Vector3> waypoints;
  // The last stage ends the loop even when it has no nodes, so next is never null afterwards. If B
  // and C are empty and D has nodes, the waypoints are B, C and D, and D is the stage played.
  while (next->sunNodeCount() == 0 && next->next) {
    waypoints.push_back(next->transform()->position());
    next = next->next.Get();
  }
  waypoints.push_back(next->transform()->position());
  TargetFollowing* rig = ccFollowCamera_TargetFollowing();
  // During the walk the camera follows the hero with its own smoothness, and the AI is stopped so
  // that it does not steer against the waypoints.
  rig->SetSmoothness(static_cast<float>(Constants().moveCameraSmoothness));
  rig->target = mPlayer ? mPlayer->transform() : nullptr;
  if (!mPlayer) return;
  mPlayer->StopAI(true);
  // The walk takes time, so the callback holds a checked reference: if the stage is destroyed
  // before the hero arrives, nothing is started.
  const engine::Ref<BehaviorWorkflow::Trigger> reached = next;
  mPlayer->SetDestination(waypoints, [this, reached] {
    if (!reached) return;
    // mPlayer is read again on arrival, as the active hero may have changed since the walk began.
    if (mPlayer) mPlayer->StartAI();
    TargetFollowing* arrivalRig = ccFollowCamera_TargetFollowing();
    arrivalRig->SetSmoothness(static_cast<float>(Constants().triggerCameraSmoothness));
    arrivalRig->target = reached->transform();
    PlayTrigger(reached.Get());
  });
}

void GameScene::WinLevel(BehaviorWorkflow::Trigger* trigger) {
  // The 2 s leave room for the cheer and the confetti before the popup covers them.
  Invoke("OnDelayShowResult", 2, [this] { OnDelayShowResult(); });
  TargetFollowing* rig = ccFollowCamera_TargetFollowing();
  rig->baseYawY = 0;
  rig->baseYawX = 14;
  rig->following = {0, 3, -8};
  rig->smoothness = 3;
  if (mSkillButton) mSkillButton->Hide();
  // A go-back from the pause popup must not replace the result.
  HidePause();
  ProtectWinner();
  // The hero turns to face back along the stage and cheers.
  if (mPlayer) mPlayer->Win(-trigger->transform()->forward());
  SampleSound2D::PlayEffect("1022");
  GameManager::PlayQEXEffect("confetti_all", TovUtils::RootCanvas() ? TovUtils::RootCanvas()->transform() : nullptr);
}

int32_t GameScene::SkillCastTimes() const { return mSkillButton ? mSkillButton->skillCastTimes() : 0; }

void GameScene::OnDelayShowResult() {
  UseWeaponCompleted();
  // Ends a touch still held from play, so it does not carry on under the popup.
  OnTouchScreenEnd();
  if (!mLevelTemplate) return;
  // Taken as the popup opens, so it includes the 2 s wait after the win.
  const float playTime = engine::Time::time() - mPlayTimeRecord;
  auto next = [this](PopupPanel* resultPanel) { OnPreEnterNextLevel(resultPanel); };
  switch (mLevelTemplate->levelType) {
    case LevelType::normal:
      GameSceneResult::Create(ccPopupLayerTransform(), playTime, mContinueTimes, mDefeatPlayerCount, SkillCastTimes(),
                              next);
      break;
    case LevelType::bonus:
      GameSceneBonusResult::Create(ccPopupLayerTransform(), playTime, mContinueTimes, mDefeatPlayerCount,
                                   SkillCastTimes(), next);
      break;
    default:
      break;
  }
}

void GameScene::OnPreEnterNextLevel(PopupPanel* resultPanel) {
  // A second continue from the result would skip a level.
  if (mLeavingLevel) return;
  mLeavingLevel = true;
  // The first trial in the order primary, secondary, skill is kept: with the primary and the skill
  // weapon both on trial, the primary is offered.
  ShopData* trial = nullptr;
  for (ShopData* weapon : PlayingWeapons())
    if (!trial && weapon && weapon->isTrial()) trial = weapon;
  // Runs before the two ways out part, so the level is complete whether the offer or the ad
  // follows.
  LevelManager::instance().CompleteGame();
  if (trial) {
    // The weapon played on trial is offered for good instead of an ad.
    if (resultPanel) resultPanel->Close();
    RecommendBuyPanel::Create(trial);
    return;
  }
  // The scene changes in the ad's callback, not beside it, so the reload waits until the ad is
  // done.
  GameManager::PlayInterstitialAd(GameManager::eAdsTag::inter_end,
                                  [] { LoadingScene::GotoScene("GameScene", "LoadingScene"); });
}

// Counts one more use for each weapon played in this level. Trial weapons are left out, so a trial
// does not add to the count.
void GameScene::UseWeaponCompleted() {
  for (ShopData* weapon : PlayingWeapons())
    if (weapon && !weapon->isTrial()) weapon->SetCurrentLevelUseTimes(weapon->currentLevelUseTimes() + 1);
}

void GameScene::OnClickPause() {
  PausePopupPanel::Create(ccPopupLayerTransform(), [this] {
    // The level is left once, however often the button is tapped while the reload runs.
    if (LoadingScene::Loading) return;
    // Reported before the reload, while the scene's counters and progress still exist. The level
    // is not completed on this path.
    GameManager::TrackEndPlay_Incomplete(engine::Time::time() - mPlayTimeRecord, mDefeatPlayerCount,
                                         mLevelInformation ? mLevelInformation->levelProgress() : 0, mContinueTimes,
                                         SkillCastTimes());
    LoadingScene::GotoScene("GameScene", "LoadingScene");
  });
}

void GameScene::OnClickSetting() { SettingPopupPanel::Create(ccPopupLayerTransform()); }

// The shop opens on the weapon the guide's finger on the button offers (one
// equipped past it must not hide it, or the finger would lead back for
// ever), else on a weapon the gems can buy, else on the one equipped.
void GameScene::OnClickWeaponBtn() {
  ShopData* offered = IShopManager::purchasablePrimaryWeapon();
  WeaponScene::Enter(offered ? offered : ShopManagerPrimaryWeapon::Instance()->lastCanGemBuy(),
                     ShopData::Type::PrimaryWeapon);
}

void GameScene::OnClickSecondaryWeaponBtn() {
  // Chosen as for the primary weapon; when both are none, the type still tells the shop which page
  // to open.
  ShopData* offered = IShopManager::purchasableSecondaryWeapon();
  WeaponScene::Enter(offered ? offered : ShopManagerSecondaryWeapon::Instance()->lastCanGemBuy(),
                     ShopData::Type::SecondaryWeapon);
}

void GameScene::OnClickSkillBtn() {
  ShopData* offered = IShopManager::purchasableSkillWeapon();
  WeaponScene::Enter(offered ? offered : ShopManagerSkill::Instance()->lastCanGemBuy(), ShopData::Type::SkillWeapon);
}

void GameScene::OnClickTalentBtn() { TalentPage::Create(ccPopupLayerTransform()); }

void GameScene::OnClickSigninBtn() { SignintPage::Create(ccPopupLayerTransform()); }

void GameScene::OnClickOppoMoregameBtn() {
  // The store edition's own games page; nothing comes back.
  engine::JavaClass("com.tovgame.oppo.TovOppoActivity").CallStatic("JumpLeisureSubject");
}

// With popups open the screen's own controls slide away, and they return when the last one closes.
// In play this concerns the pause button and the slide tips; at home the setting button, the level
// information, the side buttons and the upgrade bar.
void GameScene::OnPopupCountChanged(int count) {
  const bool none = count <= 0;
  if (mIsGamePlay) {
    // From the win on the pause stays away, so no go-back replaces the result.
    if (none && !mIsWon) {
      ShowPause();
      PlayDelayShowSlideTips();
    } else {
      HidePause();
      StopDelayShowSlideTips();
    }
    return;
  }
  engine::RectTransform* right = ccrightBtns_RectTransform();
  engine::RectTransform* left = ccleftBtns_RectTransform();
  // Popups can open and close faster than the 0.6 s slide, and an old slide left running would
  // pull the buttons back the other way.
  engine::Tweens::Kill(right);
  engine::Tweens::Kill(left);
  engine::RectTransform* bar = mGameSceneQuickUpgradeBarRectTransform.Get();
  if (none) {
    ShowSetting();
    if (mLevelInformation) mLevelInformation->Show();
    engine::UITweens::MoveAnchoredX(right, -90, 0.6f)->SetEase(engine::Ease::OutBounce);
    engine::UITweens::MoveAnchoredX(left, 90, 0.6f)->SetEase(engine::Ease::OutBounce);
    if (bar) engine::UITweens::MoveAnchoredY(bar, 400, 0.3f)->SetEase(engine::Ease::InOutSine);
    // What was done in the popup may have changed what the dots should show.
    RefreshReddots();
  } else {
    HideSetting();
    if (mLevelInformation) mLevelInformation->Hide();
    engine::UITweens::MoveAnchoredX(right, 100, 0.15f);
    engine::UITweens::MoveAnchoredX(left, -100, 0.15f);
    if (bar) engine::UITweens::MoveAnchoredY(bar, -30, 0.15f);
  }
}

// Slides a button in to x = 0 or out to -150, replacing a slide still under way. The way in waits
// 0.15 s, as long as the way out takes.
void GameScene::ShowBtn(engine::RectTransform* rectTrans, bool show, bool update) {
  engine::Tweens::Kill(rectTrans);
  engine::TweenPtr slide =
      show ? engine::UITweens::MoveAnchoredX(rectTrans, 0, 0.6f)->SetEase(engine::Ease::OutBounce)->SetDelay(0.15f)
           : engine::UITweens::MoveAnchoredX(rectTrans, -150, 0.15f)->SetEase(engine::Ease::Linear);
  // On unscaled time the slide still runs while game time is stopped.
  if (update) slide->SetTimeBase(engine::TimeBase::Unscaled);
}

void GameScene::ShowSetting() {
  CustomButton* button = ccsetting_CustomButton();
  // Removed before it is added, so showing the button several times in a row still leaves one
  // handler and one popup per tap.
  button->onClick.Remove(this);
  button->onClick.Add(this, [this] { OnClickSetting(); });
  ShowBtn(ccsetting_RectTransform(), true, false);
}

void GameScene::HideSetting() {
  // The handler goes at once, so a tap on the button while it slides out does nothing.
  ccsetting_CustomButton()->onClick.Remove(this);
  ShowBtn(ccsetting_RectTransform(), false, true);
}

void GameScene::ShowPause() {
  CustomButton* button = ccpause_CustomButton();
  button->onClick.Remove(this);
  button->onClick.Add(this, [this] { OnClickPause(); });
  ShowBtn(ccpause_RectTransform(), true, true);
}

void GameScene::HidePause() {
  // Taking the handler off as well as sliding the button away is what keeps the pause popup closed
  // after the win.
  ccpause_CustomButton()->onClick.Remove(this);
  ShowBtn(ccpause_RectTransform(), false, true);
}

ENGINE_REGISTER_CLASS(GameScene, SceneBase) {}
