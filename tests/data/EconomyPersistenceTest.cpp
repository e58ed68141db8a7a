// A session of spending, buying, upgrading and drawing, read back by the
// next launch.
#include <gtest/gtest.h>

#include "data/LevelManager.h"
#include "data/ShopManagerPrimaryWeapon.h"
#include "data/ShopManagerSkill.h"
#include "data/TalentManager.h"
#include "tests/data/EconomyFixture.h"

namespace {

class EconomyPersistenceTest : public EconomyFixture {
 protected:
  // Repeats the start-up order of the fixture and the test body: configuration first, then game
  // state. Pointers into the shop managers taken before this call belong to the old launch, so the
  // test looks its weapon up again afterwards.
  void Relaunch() {
    RestartEngine();
    ConfigManager::Initialize();
    GameManager::Init();
  }
  // Throws on an unknown key, so a missing weapon ends the test here instead of giving a null
  // pointer.
  static ShopDataPrimaryWeapon* Primary(const char* key) { return ShopManagerPrimaryWeapon::Instance()->keyValues().at(key); }
};

TEST_F(EconomyPersistenceTest, ThePlayersEconomySurvivesARelaunch) {
  GameManager::Init();
  LevelManager::instance().CompleteGame();  // level 2 opens weapon 1002

  // Buy the second weapon for gems, equip it, raise it twice for coins.
  ShopDataPrimaryWeapon* weapon = Primary("1002");
  // 80 less the price of 60 leaves 20, a remainder that an unsaved balance of zero could not
  // imitate.
  GameManager::SetGem(80);
  ASSERT_EQ(weapon->getGemPrice(), 60);
  GameManager::ReduceGem(weapon->getGemPrice(), "buy");
  weapon->Get("gem");
  ShopManagerPrimaryWeapon::Instance()->SetSelected(weapon);
  GameManager::SetCoin(1000);
  // The cost is asked for again in each round because it rises with the level: 120, then 168,
  // which leaves 712.
  for (int i = 0; i < 2; ++i) {
    GameManager::ReduceCoin(weapon->upgradeCost(), "upgrade");
    weapon->Upgrade("coin");
  }
  const int32_t coinsLeft = 1000 - 120 - 168;
  EXPECT_EQ(GameManager::coin(), coinsLeft);

  // Win a talent in a draw.
  GameManager::ReduceCoin(TalentManager::instance().currentLotteryTimesTemplate()->goldCost, "lottery");
  // The draw's price had to be read before DrawLottery, which moves it from 200 to 400.
  TalentManager::instance().talentDatas()[2]->Get();  // +2 attack for every weapon
  TalentManager::instance().DrawLottery();
  ShopManagerSkill::Instance()->SetSelected(ShopManagerSkill::Instance()->datas()[0].get());
  GameManager::SetSensitivity(0.5f);
  // Taken after the talent was won, so it already holds the bonus: 7.8 + 2 = 9.8.
  const float attack = weapon->attributeSet().Item(AttributeType::atk)->value();

  Relaunch();
  EXPECT_EQ(GameManager::coin(), coinsLeft - 200);
  EXPECT_EQ(GameManager::gem(), 80 - 60);
  // The index counts from zero, so 1 stands for level 2.
  EXPECT_EQ(LevelManager::instance().levelIndex(), 1);
  ShopDataPrimaryWeapon* again = Primary("1002");
  EXPECT_EQ(ShopManagerPrimaryWeapon::Instance()->selected(), again);
  EXPECT_TRUE(again->getted());
  EXPECT_EQ(again->level(), 3);
  EXPECT_FLOAT_EQ(again->attributeSet().Item(AttributeType::atk)->value(), attack);
  EXPECT_FLOAT_EQ(attack, 7.8f + 2);
  EXPECT_EQ(TalentManager::instance().lotteryTimes(), 1);
  EXPECT_EQ(TalentManager::instance().currentLotteryTimesTemplate()->goldCost, 400);
  EXPECT_EQ(ShopManagerSkill::Instance()->selected()->key(), "3001");
  EXPECT_FLOAT_EQ(GameManager::sensitivity(), 0.5f);
}

}  // namespace
