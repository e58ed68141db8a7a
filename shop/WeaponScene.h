#pragma once
// The weapon shop scene's controller. A visit shows the weapons of one kind,
// one at a time, browsed with two arrows or a sideways swipe; the selected
// weapon stands in the room as a 3D model under its name tile, with the item
// panel below and the coin and gem bar on top. Every way out goes back to
// the game scene.
#include <cstdint>
#include <vector>

#include "data/ShopData.h"
#include "engine/core/Ref.h"
#include "engine/ui/PointerEventData.h"
#include "shell/ChildAccessors.h"
#include "shell/CustomButton.h"
#include "shell/SceneBase.h"
#include "shell/VistaEvent.h"
#include "shop/WeaponNameTile.h"
#include "shop/WeaponSceneShopItem.h"

class WeaponScene final : public SceneBase {
  CC_NODE(Canvas)
  CC_NODE(fullscreenEvent)
  CC_COMPONENT(fullscreenEvent, VistaEvent)
  CC_NODE(BottomLayer)
  CC_NODE(leftArrow)
  CC_COMPONENT(leftArrow, CustomButton)
  CC_NODE(rightArrow)
  CC_COMPONENT(rightArrow, CustomButton)
  CC_NODE(goback)
  CC_COMPONENT(goback, CustomButton)
  CC_NODE(title)
  CC_NODE(TopLayer)
  CC_NODE(Art3D)
  CC_NODE(WeaponRoot)
  CC_NODE(SecondaryWeaponRoot)
  CC_NODE(SkillRoot)

 public:
  // What the next visit shows; kept until the next Enter.
  static ShopData::Type sShopType;
  static int32_t sShopDateIndex;

  // The kind's equipped weapon (the first when none is).
  static void Enter(ShopData::Type type);
  static void Enter(const ShopData& shopData);
  // The weapon when there is one, else the kind's equipped weapon.
  static void Enter(const ShopData* shopData, ShopData::Type type);

  int32_t selectIndex() const { return mSelectIndex; }
  // Only an index inside the list is taken; it redraws the whole view.
  void SetSelectIndex(int32_t value);
  const std::vector<ShopData*>& shopdatas() const { return mShopdatas; }
  engine::GameObject* lastPreviewObject() const { return mLastPreviewObject.Get(); }

  template <typename List>
  void FillShopDatas(const List& list) {
    for (const auto& item : list) mShopdatas.push_back(item.get());
  }

  void OnClickLast();
  void OnClickNext();
  void OnClickGoback();
  void OnTouchScreenBegin(engine::PointerEventData& eventData);
  void OnDragScreen(engine::PointerEventData& eventData);
  void OnUpgrade();
  void OnGetted();

  void Awake() override;
  void Update() override;

 private:
  bool HasBoundNodes();
  void ResetPreview();
  void ShowPreview(const ShopData& data);
  static void StartIdleBob(engine::Transform* root);

  engine::Ref<WeaponSceneShopItem> mShopItem;
  engine::Ref<WeaponNameTile> mWeaponNameTile;
  engine::Ref<engine::GameObject> mLastPreviewObject;
  std::vector<ShopData*> mShopdatas;
  float mLastTouchScreenPosX = 0;
  int32_t mSelectIndex = 0;
  bool mBound = false;

  static const bool kResetRegistered;
};
