/*
 * Finds the slot components under the instantiated bar and passes their news around. When a slot
 * reports an upgrade, the bar first raises its own event for the scene and then restarts the video
 * cooldown on all its slots, not just the one that was upgraded. Slots are held through Ref, so
 * one that no longer resolves is skipped.
 */
#include "home/GameSceneQuickUpgradeBar.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "shell/TovUtils.h"

GameSceneQuickUpgradeBar* GameSceneQuickUpgradeBar::Create(engine::Transform* parent) {
  engine::GameObject* object = TovUtils::Instantiate("UI/Prefabs/GameSceneQuickUpgradeBar", parent);
  return object ? object->AddComponent<GameSceneQuickUpgradeBar>() : nullptr;
}

void GameSceneQuickUpgradeBar::Awake() {
  for (GameSceneQuickUpgradeBarItem* item : gameObject()->GetComponentsInChildren<GameSceneQuickUpgradeBarItem>()) {
    item->onUpgrade.Add(this, [this](ShopData* shopData) { OnUpgrade(shopData); });
    mItems.emplace_back(item);
  }
}

void GameSceneQuickUpgradeBar::OnUpgrade(ShopData* shopData) {
  onUpgrade.Raise(shopData);
  for (const engine::Ref<GameSceneQuickUpgradeBarItem>& item : mItems)
    if (GameSceneQuickUpgradeBarItem* live = item.Get()) live->ResetAdValidTime();
}

void GameSceneQuickUpgradeBar::Refresh() {
  for (const engine::Ref<GameSceneQuickUpgradeBarItem>& item : mItems)
    if (GameSceneQuickUpgradeBarItem* live = item.Get()) live->RefreshShopData();
}

ENGINE_REGISTER_CLASS(GameSceneQuickUpgradeBar, engine::Behaviour) {}
