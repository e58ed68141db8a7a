#pragma once
// One slot of the home upgrade bar, bound to the equipped weapon of its type.
// It shows the weapon's icon and level and offers its next step with one tap:
// an upgrade for coins, a break-through for gems, either free through a
// video when the player cannot pay, or nothing more at the maximum level.
// Every change only marks the slot dirty; it redraws once on the next frame.
#include <string>

#include "data/GameManager.h"
#include "data/ShopData.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/ChildAccessors.h"
#include "shell/CustomButton.h"

class GameSceneQuickUpgradeBarItem final : public engine::Behaviour {
  CC_ROOT(GameSceneQuickUpgradeBarItem)
  CC_COMPONENT(GameSceneQuickUpgradeBarItem, CustomButton)
  CC_NODE(bg)
  CC_ENGINE_COMPONENT(bg, Image)
  CC_NODE(level)
  CC_ENGINE_COMPONENT(level, Text)
  CC_NODE(break)
  CC_NODE(breakCost)
  CC_ENGINE_COMPONENT(breakCost, Text)
  CC_NODE(upgrade)
  CC_NODE(upgradeCost)
  CC_ENGINE_COMPONENT(upgradeCost, Text)
  CC_NODE(upgradeGetfree)
  CC_NODE(upgradeGetfreeCountdown)
  CC_ENGINE_COMPONENT(upgradeGetfreeCountdown, Image)
  CC_NODE(breakGetfree)
  CC_NODE(breakGetfreeCountdown)
  CC_ENGINE_COMPONENT(breakGetfreeCountdown, Image)
  CC_NODE(maxLevel)
  CC_NODE(icon)
  CC_ENGINE_COMPONENT(icon, Image)

 public:
  // Set in the template.
  ShopData::Type type = ShopData::Type::PrimaryWeapon;
  engine::Event<ShopData*> onUpgrade;

  ShopData* mShopData = nullptr;
  bool mIsDirty = true;

  // Binds the equipped weapon of the slot's type; without one the slot hides.
  void RefreshShopData();
  void RefreshState();
  void RemoveButtonEvents();
  // Runs the video cooldown on both countdowns and blocks video taps for
  // its length.
  void ResetAdValidTime();
  void CompleteUpgradeGuide();
  GameManager::eAdsTag GetAdsTag(const std::string& behaviour) const;

  // Each checks the step against the weapon and the balance at the tap: the
  // redraw lags a frame behind, and a stale state must not spend.
  void OnClickUpgrade();
  void OnClickGetfreeUpgrade();
  void OnClickBreak();
  void OnClickGetfreeBreak();
  // The shop opens on the weapon.
  void OnClickMaxLevel();

  void OnAttributeChanged() { mIsDirty = true; }
  void OnCoinChanged(int32_t) { mIsDirty = true; }
  void OnGemChanged(int32_t) { mIsDirty = true; }
  void OnUpgraded(ShopData* sender);
  void OnGetted(ShopData*, const std::string&) { mIsDirty = true; }

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Unbind();
  bool isBreakStep() const;
  // Runs the video for a free step; the upgrade comes only from a paid-out
  // video, to a slot and weapon that still exist.
  void PlayGetfree(const std::string& behaviour, const std::string& upgradeType, const std::string& sound);
};
