/*
 * Lets the player browse the weapons of one kind, one preview at a time. Enter leaves the kind and
 * the starting index in two statics and changes scene; Awake of the new scene reads them, builds
 * the list and selects. Arrows and swipes all go through SetSelectIndex, which checks the range
 * before ResetPreview updates the arrows, the name tile, the shop item and the model. mBound stays
 * false when the scene lacks nodes, and that blocks every selection.
 */
#include "shop/WeaponScene.h"

#include <cmath>

#include "data/GameManager.h"
#include "data/ScreenLocalizer.h"
#include "data/ShopManagerPrimaryWeapon.h"
#include "data/ShopManagerSecondaryWeapon.h"
#include "data/ShopManagerSkill.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/tween/TransformTweens.h"
#include "engine/tween/Tweens.h"
#include "engine/ui/Input.h"
#include "engine/ui/KeyCode.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/UITweens.h"
#include "panels/TokenBox.h"
#include "shell/GameApplication.h"
#include "shell/LoadingScene.h"
#include "shell/SampleSound2D.h"
#include "shell/TovUtils.h"

namespace {

// Canvas units a finger must travel sideways to step once.
constexpr float kSwipeThreshold = 128;
constexpr float kIdleBobHeight = 0.15f;
constexpr float kIdleBobDuration = 3;
constexpr float kSkillDropHeight = 1;
constexpr float kSkillDropDuration = 0.6f;
constexpr float kEffectLifetime = 3;

void GoToGameScene() { LoadingScene::GotoScene("GameScene", "LoadingScene"); }

}  // namespace

ShopData::Type WeaponScene::sShopType = ShopData::Type::PrimaryWeapon;
int32_t WeaponScene::sShopDateIndex = 0;
// The statics outlive each scene object, so a process reset has to put them back by hand.
const bool WeaponScene::kResetRegistered = engine::Engine::AddProcessReset([] {
  sShopType = ShopData::Type::PrimaryWeapon;
  sShopDateIndex = 0;
});

// Opens on the weapon currently selected in the manager of that kind. Both statics must be written
// before the scene change, because they are all the new scene has to go by.
void WeaponScene::Enter(ShopData::Type type) {
  sShopType = type;
  switch (type) {
    case ShopData::Type::PrimaryWeapon: sShopDateIndex = ShopManagerPrimaryWeapon::Instance()->selectedIndex(); break;
    case ShopData::Type::SecondaryWeapon:
      sShopDateIndex = ShopManagerSecondaryWeapon::Instance()->selectedIndex();
      break;
    case ShopData::Type::SkillWeapon: sShopDateIndex = ShopManagerSkill::Instance()->selectedIndex(); break;
  }
  LoadingScene::GotoScene("WeaponScene", "LoadingScene");
}

void WeaponScene::Enter(const ShopData& shopData) {
  sShopType = shopData.type();
  // This index is later used as a position in the list that Awake fills from the manager of the
  // same type, so the two orders must agree.
  sShopDateIndex = shopData.index();
  LoadingScene::GotoScene("WeaponScene", "LoadingScene");
}

// Without a weapon the shop opens on the selected one of the given kind.
void WeaponScene::Enter(const ShopData* shopData, ShopData::Type type) {
  if (shopData)
    Enter(*shopData);
  else
    Enter(type);
}

// The name tile and the shop item are not checked here: they are created at run time, and
// ResetPreview copes without either.
bool WeaponScene::HasBoundNodes() {
  for (engine::GameObject* node : {ccCanvas(), ccfullscreenEvent(), ccBottomLayer(), ccleftArrow(), ccrightArrow(),
                                   ccgoback(), cctitle(), ccTopLayer(), ccArt3D(), ccWeaponRoot(),
                                   ccSecondaryWeaponRoot(), ccSkillRoot()})
    if (!node) return false;
  return ccCanvas()->rectTransform() && ccgoback()->rectTransform() && ccfullscreenEvent_VistaEvent() &&
         ccleftArrow_CustomButton() && ccrightArrow_CustomButton() && ccgoback_CustomButton();
}

void WeaponScene::Awake() {
  SceneBase::Awake();
  ScreenLocalizer::Localize(gameObject());
  // Returning here leaves mBound false and the buttons unwired, but the Escape key still leads
  // back through Update.
  if (!HasBoundNodes()) {
    engine::Log::Error("weapon shop '{}' lacks its bound nodes; it shows nothing", name());
    return;
  }
  mBound = true;
  engine::UITweens::MoveAnchoredX(ccgoback()->rectTransform(), 0, 0.6f)
      ->SetEase(engine::Ease::OutBounce)
      ->SetDelay(0.15f);
  ccleftArrow_CustomButton()->onClick.Add(this, [this] { OnClickLast(); });
  ccrightArrow_CustomButton()->onClick.Add(this, [this] { OnClickNext(); });
  ccgoback_CustomButton()->onClick.Add(this, [this] { OnClickGoback(); });
  ccfullscreenEvent_VistaEvent()->onPointerDown.Add(
      this, [this](engine::PointerEventData& eventData) { OnTouchScreenBegin(eventData); });

  TokenBox::Create(ccTopLayerTransform());
  // The tile and the shop item are created before the first selection at the end of Awake, which
  // hands them their weapon.
  mWeaponNameTile = WeaponNameTile::Create(cctitleTransform());
  mShopItem = WeaponSceneShopItem::Create(ccBottomLayerTransform());
  if (WeaponSceneShopItem* item = mShopItem.Get()) {
    item->onUpgrade.Add(this, [this] { OnUpgrade(); });
    item->onGetted.Add(this, [this] { OnGetted(); });
  }

  mShopdatas.clear();
  // Only the two weapon roots get an idle bob. ShowPreview kills the tweens on the skill root at
  // every selection, so an endless one there would not survive.
  switch (sShopType) {
    case ShopData::Type::SkillWeapon: FillShopDatas(ShopManagerSkill::Instance()->datas()); break;
    case ShopData::Type::SecondaryWeapon:
      FillShopDatas(ShopManagerSecondaryWeapon::Instance()->datas());
      StartIdleBob(ccSecondaryWeaponRootTransform());
      break;
    case ShopData::Type::PrimaryWeapon:
      FillShopDatas(ShopManagerPrimaryWeapon::Instance()->datas());
      StartIdleBob(ccWeaponRootTransform());
      break;
  }
  // Comes last because it needs mBound, the filled list and the tile. An index outside the list
  // selects nothing.
  SetSelectIndex(sShopDateIndex);
}

// The root rises 0.15 over 3 s and sinks back over the next 3 s, without end. Because the root
// moves and not the model, a newly selected weapon joins the motion without restarting it.
void WeaponScene::StartIdleBob(engine::Transform* root) {
  engine::TransformTweens::LocalMoveY(root, kIdleBobHeight, kIdleBobDuration)
      ->SetRelative()
      ->SetEase(engine::Ease::InOutSine)
      ->SetLoops(-1, engine::LoopType::Yoyo);
}

void WeaponScene::Update() {
  SceneBase::Update();
  // The key is ignored during loading, so it cannot ask for a second scene change on top of the
  // first.
  if (!LoadingScene::Loading && engine::Input::GetKeyUp(engine::KeyCode::Escape)) OnClickGoback();
}

void WeaponScene::SetSelectIndex(int32_t value) {
  // This is the one range check for arrows, swipes and the starting index: with five weapons, -1
  // and 5 are both ignored and the current weapon stays.
  if (!mBound || value < 0 || static_cast<size_t>(value) >= mShopdatas.size()) return;
  mSelectIndex = value;
  ResetPreview();
}

void WeaponScene::ResetPreview() {
  // Each arrow shows only while there is a weapon on its side. With five weapons the right one
  // disappears at index 4, since 4 + 1 is not below 5.
  ccleftArrow()->SetActive(mSelectIndex > 0);
  ccrightArrow()->SetActive(static_cast<size_t>(mSelectIndex) + 1 < mShopdatas.size());
  ShopData* data = mShopdatas[static_cast<size_t>(mSelectIndex)];
  if (WeaponNameTile* tile = mWeaponNameTile.Get()) tile->SetShopData(data);
  if (WeaponSceneShopItem* item = mShopItem.Get()) item->SetShopData(data);
  // Every kind's preview is replaced, not only the primary weapons'.
  if (engine::GameObject* previous = mLastPreviewObject.Get()) engine::Destroy(previous);
  mLastPreviewObject = nullptr;
  ShowPreview(*data);
}

void WeaponScene::ShowPreview(const ShopData& data) {
  switch (data.type()) {
    case ShopData::Type::PrimaryWeapon: {
      engine::GameObject* preview = TovUtils::Instantiate(data.previewResPath(), ccWeaponRootTransform());
      mLastPreviewObject = preview;
      if (preview) GameManager::PlayFlash(preview->transform());
      break;
    }
    case ShopData::Type::SecondaryWeapon:
      mLastPreviewObject = TovUtils::Instantiate(data.previewResPath(), ccSecondaryWeaponRootTransform());
      break;
    case ShopData::Type::SkillWeapon: {
      engine::Transform* root = ccSkillRootTransform();
      // The last drop lands first, so quick selections never leave the root raised.
      engine::Tweens::Kill(root, true);
      // The root is lifted and then moved down by the same amount, so it ends where it began: from
      // 0 to 1 and back to 0. The preview is placed under it afterwards and falls along.
      root->SetLocalPosition(root->localPosition() + engine::Vector3(0, kSkillDropHeight, 0));
      engine::TransformTweens::LocalMoveY(root, -kSkillDropHeight, kSkillDropDuration)
          ->SetRelative()
          ->SetEase(engine::Ease::OutBounce);
      mLastPreviewObject = TovUtils::Instantiate(data.previewResPath(), root);
      break;
    }
  }
}

void WeaponScene::OnClickLast() { SetSelectIndex(mSelectIndex - 1); }

void WeaponScene::OnClickNext() { SetSelectIndex(mSelectIndex + 1); }

void WeaponScene::OnClickGoback() { GoToGameScene(); }

void WeaponScene::OnTouchScreenBegin(engine::PointerEventData& eventData) {
  // The start is kept in screen pixels, and every drag of this touch is measured from it.
  mLastTouchScreenPosX = eventData.position.x;
  // One drag handler per touch, however many touches began.
  VistaEvent* catcher = ccfullscreenEvent_VistaEvent();
  catcher->onDrag.Remove(this);
  catcher->onDrag.Add(this, [this](engine::PointerEventData& drag) { OnDragScreen(drag); });
}

void WeaponScene::OnDragScreen(engine::PointerEventData& eventData) {
  const int screenWidth = engine::Screen::width();
  if (screenWidth <= 0) return;
  const float canvasWidth = ccCanvas()->rectTransform()->rect().width;
  // Pixels become canvas units, so a swipe feels the same at any resolution. On a canvas 750 wide
  // and a screen of 1500 pixels, a drag of 300 pixels counts as 150 and passes the threshold of
  // 128.
  const float dx = (eventData.position.x - mLastTouchScreenPosX) * (canvasWidth / static_cast<float>(screenWidth));
  // The handler stays on and the start does not move, so a slow drag adds up until it passes the
  // threshold.
  if (std::abs(dx) <= kSwipeThreshold) return;
  // Dragging to the right brings the previous weapon, dragging to the left the next one.
  SetSelectIndex(mSelectIndex + (dx > 0 ? -1 : 1));
  // Removing the handler limits a touch to one step, however far it goes on; the next touch adds
  // it again.
  ccfullscreenEvent_VistaEvent()->onDrag.Remove(this);
  GameApplication::Instance()->TapticImpact(TovApplication::TapticImpactType::Medium);
}

void WeaponScene::OnUpgrade() {
  GameManager::PlayQEXEffect("weaponshop_upgrade", ccArt3DTransform(), kEffectLifetime);
  SampleSound2D::PlayEffect("1004");
}

// Shares the upgrade's visual effect but plays two sounds together in place of one.
void WeaponScene::OnGetted() {
  GameManager::PlayQEXEffect("weaponshop_upgrade", ccArt3DTransform(), kEffectLifetime);
  SampleSound2D::PlayEffect("1056");
  SampleSound2D::PlayEffect("1006");
}

ENGINE_REGISTER_CLASS(WeaponScene, SceneBase) {}
