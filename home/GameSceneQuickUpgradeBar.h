#pragma once
// The home screen's bar of quick upgrades: one slot per equipped weapon kind
// (primary, secondary, skill). Any upgrade of a slot's weapon is announced
// to the scene and starts the video cooldown on every slot.
#include <vector>

#include "data/ShopData.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"
#include "home/GameSceneQuickUpgradeBarItem.h"
#include "shell/ChildAccessors.h"

class GameSceneQuickUpgradeBar final : public engine::Behaviour {
  CC_NODE(primary)

 public:
  static GameSceneQuickUpgradeBar* Create(engine::Transform* parent);

  engine::Event<ShopData*> onUpgrade;
  // The slots shown when the bar was made; a slot hidden then (no weapon of
  // its kind) stays out for the bar's life.
  std::vector<engine::Ref<GameSceneQuickUpgradeBarItem>> mItems;

  void OnUpgrade(ShopData* shopData);
  // Rebinds every slot to the weapon now equipped of its kind.
  void Refresh();

  void Awake() override;
};
