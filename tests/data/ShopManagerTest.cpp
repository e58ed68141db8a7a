// The weapon managers: selection, ads toward a weapon, and the queries of
// the home screen (affordable upgrade, new weapon, recommendation, tutorial).
#include <gtest/gtest.h>

#include "data/IShopManager.h"
#include "data/Level.h"
#include "data/LevelManager.h"
#include "data/ShopManagerPrimaryWeapon.h"
#include "data/ShopManagerSecondaryWeapon.h"
#include "data/ShopManagerSkill.h"
#include "data/tables/LevelTemplate.h"
#include "engine/platform/Prefs.h"
#include "tests/data/EconomyFixture.h"

namespace {

using engine::Prefs;

// Tests the three weapon managers and the questions IShopManager answers across them. A manager is
// built when its Instance is first asked for, and that is when it restores its stored selection
// or, for primary weapons, makes a first one. Handlers that should see that first selection must
// therefore be added before the manager is touched. The events belong to IShopManager, so one
// handler hears all three kinds. Tests set coins, gems, level index and ownership, then ask the
// query.
class ShopManagerTest : public EconomyFixture {
 protected:
  static ShopManagerPrimaryWeapon& Primaries() { return *ShopManagerPrimaryWeapon::Instance(); }
  static ShopManagerSecondaryWeapon& Secondaries() { return *ShopManagerSecondaryWeapon::Instance(); }
  static ShopManagerSkill& Skills() { return *ShopManagerSkill::Instance(); }
  // All three lookups run before the first result is tested, so a call builds all three managers,
  // whichever holds the key. An unknown key gives null.
  static ShopData* Weapon(const std::string& key) {
    for (ShopData* data : std::initializer_list<ShopData*>{Find(Primaries(), key), Find(Secondaries(), key),
                                                           Find(Skills(), key)})
      if (data) return data;
    return nullptr;
  }
  // A template because each manager maps keys to its own record type; the result is returned as
  // the common ShopData. Using find keeps a missing key from being added to the map.
  template <typename Manager>
  static ShopData* Find(Manager& manager, const std::string& key) {
    const auto found = manager.keyValues().find(key);
    return found == manager.keyValues().end() ? nullptr : found->second;
  }
  // Each key must belong to one of the managers, since the result of Weapon is used without a null
  // check.
  static void Own(std::initializer_list<const char*> keys) {
    for (const char* key : keys) Weapon(key)->Get("gem");
  }
  // A level row that leads to the given weapons (empty: none).
  static std::string LevelRow(const std::string& key, const std::string& primary, const std::string& secondary,
                              const std::string& skill, const std::string& recommend = "none") {
    // Only the key, the recommendation and the three weapon fields vary. The fields are matched by
    // position, so a new column in the level table has to be added here at the same place.
    return Record({key, "Maps/Level01", "Materials/Sky/Day", "false", "1,1,1,1", "false", "normal", "", "6", "10",
                   "100", "1", "1", "1", "100", "10", "0", "60", recommend, primary, secondary, skill, "1"});
  }
};

TEST_F(ShopManagerTest, OnTheFirstRunOnlyThePrimaryManagerSelectsAndStores) {
  GameManager::Init();
  std::vector<ShopData*> announced;
  // Added before the first call to a manager, so that the selection made while the primary one is
  // built is heard.
  IShopManager::onSelectedChanged.Add(this, [&](ShopData* data) { announced.push_back(data); });
  ASSERT_EQ(Primaries().datas().size(), 6u);
  EXPECT_EQ(Primaries().selected(), Primaries().datas().front().get());
  EXPECT_EQ(Prefs::GetString("selected_primaryweapon_key"), "1001");
  EXPECT_EQ(Secondaries().selected(), nullptr);
  EXPECT_EQ(Skills().selected(), nullptr);
  // The index is 0 even though nothing is selected, so only a null selected() tells the two cases
  // apart.
  EXPECT_EQ(Skills().selectedIndex(), 0);
  EXPECT_FALSE(Prefs::HasKey("selected_secondaryweapon_key"));
  EXPECT_FALSE(Prefs::HasKey("selected_skillweapon_key"));
  // One entry for three managers: the other two have been built by now and announced nothing.
  EXPECT_EQ(announced, (std::vector<ShopData*>{Primaries().selected()}));
  for (size_t i = 0; i < Skills().datas().size(); ++i) EXPECT_EQ(Skills().datas()[i]->index(), static_cast<int>(i));
}

TEST_F(ShopManagerTest, AStoredSelectionComesBackAndAStaleOneFallsBack) {
  // Stored before the managers are built, because they read their selection at that moment.
  Prefs::SetString("selected_primaryweapon_key", "1004");
  Prefs::SetString("selected_skillweapon_key", "3002");
  Prefs::SetString("selected_secondaryweapon_key", "gone");
  GameManager::Init();
  int announced = 0;
  IShopManager::onSelectedChanged.Add(this, [&](ShopData*) { ++announced; });
  EXPECT_EQ(Primaries().selected()->key(), "1004");
  EXPECT_EQ(Primaries().selectedIndex(), 3);
  EXPECT_EQ(Skills().selected()->key(), "3002");
  EXPECT_EQ(Secondaries().selected(), nullptr);
  // Restoring a selection is silent, and so is dropping the stale secondary one.
  EXPECT_EQ(announced, 0);

  // A manager keeps its selection while it lives, so the stale primary key needs a new run, with
  // the tables loaded again.
  RestartEngine();
  ConfigManager::Initialize();
  Prefs::SetString("selected_primaryweapon_key", "gone");
  GameManager::Init();
  // Only primary weapons fall back to their first weapon, and the stale key is overwritten. The
  // secondary manager above was left with no selection.
  EXPECT_EQ(Primaries().selected()->key(), "1001");
  EXPECT_EQ(Prefs::GetString("selected_primaryweapon_key"), "1001");
}

TEST_F(ShopManagerTest, OnlyADifferentSelectionOrPreviewIsAnnounced) {
  GameManager::Init();
  Primaries();  // its first selection is made
  std::vector<std::string> selections;
  std::vector<std::string> previews;
  IShopManager::onSelectedChanged.Add(this, [&](ShopData* data) { selections.push_back(data->key()); });
  IShopManager::onPreviewChanged.Add(this, [&](ShopData* data) { previews.push_back(data->key()); });
  ShopDataSkillWeapon* skill = Skills().datas()[1].get();
  // The first call changes the selection from none to 3002 and is announced. The repeat, and
  // selecting the current primary weapon again, are not.
  Skills().SetSelected(skill);
  Skills().SetSelected(skill);
  Primaries().SetSelected(Primaries().selected());
  EXPECT_EQ(selections, (std::vector<std::string>{"3002"}));
  EXPECT_EQ(Prefs::GetString("selected_skillweapon_key"), "3002");

  // A preview is kept apart from the selection: 1003 is previewed while 1001 stays selected.
  Primaries().SetPreview(Primaries().datas()[2].get());
  Primaries().SetPreview(Primaries().datas()[2].get());
  EXPECT_EQ(previews, (std::vector<std::string>{"1003"}));
  EXPECT_EQ(Primaries().selected()->key(), "1001");
}

TEST_F(ShopManagerTest, AHandlerReadingTheManagerWhileItIsBuiltGetsTheSameOne) {
  GameManager::Init();
  std::vector<ShopManagerPrimaryWeapon*> seen;
  // The handler runs while the manager is still being built and asks for it again. It must get the
  // object under construction; starting another one would announce a selection again and repeat
  // the cycle.
  IShopManager::onSelectedChanged.Add(this, [&](ShopData*) { seen.push_back(ShopManagerPrimaryWeapon::Instance()); });
  ShopManagerPrimaryWeapon* built = ShopManagerPrimaryWeapon::Instance();
  ASSERT_EQ(seen.size(), 1u);
  EXPECT_EQ(seen.front(), built);
  EXPECT_EQ(seen.front()->selected(), built->datas().front().get());
}

TEST_F(ShopManagerTest, EnoughVideosGrantTheWeaponBeforeTheKindIsAnnounced) {
  GameManager::Init();
  ShopData* videoWeapon = Weapon("1003");  // needs 3 videos
  std::vector<std::string> methods;
  videoWeapon->onGetted.Add(this, [&](ShopData*, const std::string& method) { methods.push_back(method); });
  std::vector<bool> ownedAtBroadcast;
  // Records ownership at the moment of each broadcast. The third entry is true only if the weapon
  // is granted before the broadcast, so a handler can rely on getted().
  IShopManager::onWatchAdsBroadcast.Add(this, [&](ShopData::Type type) {
    EXPECT_EQ(type, ShopData::Type::PrimaryWeapon);
    ownedAtBroadcast.push_back(videoWeapon->getted());
  });
  for (int i = 0; i < 3; ++i) videoWeapon->WatchAds();
  EXPECT_EQ(ownedAtBroadcast, (std::vector<bool>{false, false, true}));
  EXPECT_EQ(methods, (std::vector<std::string>{"ad"}));
  // The count passes the needed 3 here, yet onGetted must not fire a second time.
  videoWeapon->WatchAds();  // owned: not granted again
  EXPECT_EQ(methods.size(), 1u);
}

TEST_F(ShopManagerTest, TheGemOfferLooksOnlyFromTheSelectionOn) {
  GameManager::Init();
  LevelManager::instance().SetLevelIndex(9);  // every weapon open
  GameManager::SetGem(250);
  // The selection is 1001, the first weapon, so the search still reaches 1002.
  EXPECT_EQ(Primaries().lastCanGemBuy()->key(), "1002");
  Own({"1004"});
  Primaries().SetSelected(static_cast<ShopDataPrimaryWeapon*>(Weapon("1004")));
  EXPECT_EQ(Primaries().lastCanGemBuy()->key(), "1005");  // 1002 comes before the selection
  // 1005 was offered at 250 gems and is refused at 199, so the limit lies between them. 1002 is
  // not offered in its place.
  GameManager::SetGem(199);
  EXPECT_EQ(Primaries().lastCanGemBuy(), nullptr);
  // Weapons for videos only are never offered for gems.
  EXPECT_EQ(Secondaries().lastCanGemBuy()->key(), "2001");
}

TEST_F(ShopManagerTest, AnUpgradeIsAffordableInTheCurrencyOfItsStep) {
  GameManager::Init();
  ShopDataPrimaryWeapon* selected = Primaries().selected();
  // 99 and 100 sit on either side of the first step's price: having exactly the price is enough.
  GameManager::SetCoin(99);
  EXPECT_FALSE(IShopManager::canUpgradePrimaryWeapon());
  GameManager::SetCoin(100);
  EXPECT_TRUE(IShopManager::canUpgradePrimaryWeapon());
  for (int i = 0; i < 4; ++i) selected->Upgrade("coin");  // level 5: a break-through for 20 gems
  // Coins are plentiful from here on, so a refusal at level 5 can only come from the gems: 19 is
  // one short of 20.
  GameManager::SetCoin(100000);
  GameManager::SetGem(19);
  EXPECT_FALSE(IShopManager::canUpgradePrimaryWeapon());
  GameManager::SetGem(20);
  EXPECT_TRUE(IShopManager::canUpgradePrimaryWeapon());
  // Takes the weapon from level 5 to 10, where there is no further step to pay for.
  for (int i = 0; i < 5; ++i) selected->Upgrade("coin");
  EXPECT_FALSE(IShopManager::canUpgradePrimaryWeapon());  // the last level
}

TEST_F(ShopManagerTest, TheTutorialPointsAtAFixedWeaponOfEachKind) {
  GameManager::Init();
  // More than enough gems, so the null on the next line comes from the lock and not from the
  // price.
  GameManager::SetGem(1000);
  EXPECT_EQ(IShopManager::purchasablePrimaryWeapon(), nullptr);  // 1002 opens at level 2
  LevelManager::instance().SetLevelIndex(3);
  EXPECT_EQ(IShopManager::purchasablePrimaryWeapon()->key(), "1002");
  EXPECT_EQ(IShopManager::purchasableSecondaryWeapon()->key(), "2001");
  EXPECT_EQ(IShopManager::purchasableSkillWeapon()->key(), "3001");
  // One gem short of the price, with the weapon still open and unowned.
  GameManager::SetGem(59);  // 3001 costs 60
  EXPECT_EQ(IShopManager::purchasableSkillWeapon(), nullptr);
  Own({"1002"});
  EXPECT_EQ(IShopManager::purchasablePrimaryWeapon(), nullptr);
}

TEST_F(ShopManagerTest, TheNewWeaponOfALevelDependsOnItsLockStateAndAnOwnedFirstCandidateEndsTheSearch) {
  // The rows are added before Init so that they are in the table when the levels are looked up.
  // One of them names a primary weapon, 9999, that does not exist.
  AppendRecords<LevelTemplate>({LevelRow("both", "1002", "2001", ""), LevelRow("skillOnly", "", "", "3003"),
                                LevelRow("unknown", "9999", "2001", "")});
  GameManager::Init();
  const Level both(LevelTemplate::Tem("both"), nullptr);
  const Level skillOnly(LevelTemplate::Tem("skillOnly"), nullptr);
  const Level unknown(LevelTemplate::Tem("unknown"), nullptr);

  EXPECT_EQ(IShopManager::GetNewWeapon(nullptr, true), nullptr);
  // The flag picks the state asked for: true finds weapons that are still locked, false those
  // already open. At index 0 the weapon 1002 is locked, so only true finds it.
  EXPECT_EQ(IShopManager::GetNewWeapon(&both, true)->key(), "1002");  // opens at level 2: locked at index 0
  EXPECT_EQ(IShopManager::GetNewWeapon(&both, false), nullptr);
  // A key without a weapon is passed over, and the search goes on to the secondary weapon.
  EXPECT_EQ(IShopManager::GetNewWeapon(&unknown, true)->key(), "2001");
  LevelManager::instance().SetLevelIndex(1);
  // Index 1 is level 2, where 1002 opens, so the same weapon now answers to false.
  EXPECT_EQ(IShopManager::GetNewWeapon(&both, false)->key(), "1002");
  Own({"1002"});
  EXPECT_EQ(IShopManager::GetNewWeapon(&both, false), nullptr);
  // Empty primary and secondary fields are skipped in the same way, down to the skill weapon.
  EXPECT_EQ(IShopManager::GetNewWeapon(&skillOnly, true)->key(), "3003");
  // The shipped third level leads to the first skill weapon.
  EXPECT_EQ(IShopManager::GetNewWeapon(LevelManager::instance().levels()[2].get(), true)->key(), "3001");
}

TEST_F(ShopManagerTest, EachWeaponIsRecommendedInTurnOncePerLevel) {
  GameManager::Init();
  LevelManager& levels = LevelManager::instance();
  levels.SetLevelIndex(3);  // level 104 asks for a recommendation
  Own({"1003", "1004", "2001"});  // left open and unowned: 1002 and 3001
  // The lowest score wins. Each earlier recommendation adds 100, and 3001 carries 2 more than
  // 1002, so one past recommendation puts 1002 at 100 and the untouched 3001 at 2.
  Weapon("1002")->SetRecommendTimes(1);
  EXPECT_EQ(IShopManager::GetWeaponRecommend()->key(), "3001");  // score 2 against 100
  // The query itself raises the count, which moves 3001 to 102 for the next level.
  EXPECT_EQ(Weapon("3001")->recommendTimes(), 1);
  EXPECT_TRUE(levels.hasShowWeaponRecommend());
  EXPECT_EQ(IShopManager::GetWeaponRecommend(), nullptr);  // once per level index

  // A new level index allows another recommendation. The weapons opening here are owned at once,
  // so the same two candidates are left.
  levels.SetLevelIndex(4);  // level 105 opens 1005 and 2002
  Own({"1005", "2002"});
  EXPECT_EQ(IShopManager::GetWeaponRecommend()->key(), "1002");  // 100 against 102
}

TEST_F(ShopManagerTest, NoRecommendationForALevelThatDoesNotAskOrWithoutCandidates) {
  GameManager::Init();
  LevelManager& levels = LevelManager::instance();
  EXPECT_EQ(IShopManager::GetWeaponRecommend(), nullptr);  // level 101 says none
  // The flag is set only when a weapon was really recommended, so asking in vain does not use up
  // the level.
  EXPECT_FALSE(levels.hasShowWeaponRecommend());

  levels.SetLevelIndex(1);  // level 102 asks, and only 1002 is open
  // 1001 is free and 1002 is now owned, so no open weapon is left to recommend.
  Own({"1002"});
  EXPECT_EQ(IShopManager::GetWeaponRecommend(), nullptr);
  EXPECT_FALSE(levels.hasShowWeaponRecommend());
}

TEST_F(ShopManagerTest, WeaponsOpeningBeforeTheSelectedOneAreNeverRecommended) {
  GameManager::Init();
  LevelManager::instance().SetLevelIndex(3);
  // Owning 2001 and 3001 leaves the primary weapons as the only possible candidates.
  Own({"1004", "2001", "3001"});
  Primaries().SetSelected(static_cast<ShopDataPrimaryWeapon*>(Weapon("1004")));
  std::vector<ShopData*> candidates;
  // The last argument is the lower bound: weapons opening before it are left out. With null, as
  // below, the bound falls away and both unowned open weapons are added in table order.
  IShopManager::InsertValidWeapons(candidates, Primaries().datas(), Primaries().selected());
  EXPECT_TRUE(candidates.empty());  // 1002 and 1003 open before 1004
  IShopManager::InsertValidWeapons(candidates, Primaries().datas(), nullptr);
  ASSERT_EQ(candidates.size(), 2u);
  EXPECT_EQ(candidates[0]->key(), "1002");
  EXPECT_EQ(candidates[1]->key(), "1003");
  // The full query uses the selected weapon as its bound, so with 1004 selected it finds nothing,
  // although 1002 and 1003 are open.
  EXPECT_EQ(IShopManager::GetWeaponRecommend(), nullptr);
}

}  // namespace
