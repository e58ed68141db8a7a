#pragma once
// What the three weapon managers share: the static events by which screens
// learn of a new selection, a new preview or an ad watched toward a weapon,
// and the queries across the kinds: the affordable upgrade, the weapon a
// level leads to, the weapon to recommend and the buying tutorial's weapon.
#include <vector>

#include "data/ShopData.h"
#include "engine/core/Event.h"

class Level;

class IShopManager {
 public:
  virtual ~IShopManager() = default;

  static engine::Event<ShopData*> onSelectedChanged;
  static engine::Event<ShopData*> onPreviewChanged;
  // An ad was watched toward a weapon of that kind, after any grant it caused.
  static engine::Event<ShopData::Type> onWatchAdsBroadcast;

  static void NotifySelectedChanged(ShopData* data);
  static void NotifyPreviewChanged(ShopData* data);
  static void NotifyWatchAdsBroadcast(ShopData::Type type);

  // The selected primary weapon is below its last level and the balance of
  // the step's currency (gems at a break-through, else coins) covers its price.
  static bool canUpgradePrimaryWeapon();
  // The weapon the level's row leads to (primary, else secondary, else
  // skill), when its lock state equals locked and it is not owned. An owned
  // first candidate ends the search. None for no level.
  static ShopData* GetNewWeapon(const Level* level, bool locked);
  // The weapon to offer before the current level, once per level index, to
  // a level whose row says buy: the valid weapon offered least often,
  // primary before secondary before skill, table order within a kind. The
  // winner's offer count goes up and the level's flag is stored.
  static ShopData* GetWeaponRecommend();
  // The buying tutorial's weapon of a kind (the second primary weapon, the
  // first secondary or skill weapon) when it is unlocked, not owned and the
  // gems cover its price.
  static ShopData* GetPurchasableWeapon(ShopData::Type type);
  static ShopData* purchasablePrimaryWeapon() { return GetPurchasableWeapon(ShopData::Type::PrimaryWeapon); }
  static ShopData* purchasableSecondaryWeapon() { return GetPurchasableWeapon(ShopData::Type::SecondaryWeapon); }
  static ShopData* purchasableSkillWeapon() { return GetPurchasableWeapon(ShopData::Type::SkillWeapon); }

  // Appends each record of input that is unlocked, not owned and, with a
  // selection, does not unlock before the selected one.
  template <typename List>
  static void InsertValidWeapons(std::vector<ShopData*>& output, const List& input, const ShopData* selected) {
    for (const auto& data : input)
      if (!data->isLocked() && !data->getted() && (!selected || data->unlockLevel() >= selected->unlockLevel()))
        output.push_back(data.get());
  }

 private:
  static const bool kResetRegistered;
};
