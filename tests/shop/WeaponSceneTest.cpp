// The weapon shop scene as a player enters and uses it: one weapon kind per
// visit on the weapon it was entered for, arrows and swipes stepping one
// weapon at a time, one preview model at a time with each kind's motion,
// the panels' effects, and the ways back to the game.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "ShopFixture.h"
#include "data/LevelManager.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Scene.h"
#include "engine/platform/Screen.h"
#include "engine/render/Renderer.h"
#include "engine/ui/Input.h"
#include "engine/ui/KeyCode.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "panels/TokenBox.h"
#include "shell/LoadingScene.h"
#include "shell/SampleSound2D.h"
#include "shop/WeaponBreakDisplayPanel.h"
#include "shop/WeaponNameTile.h"
#include "shop/WeaponScene.h"
#include "shop/WeaponSceneShopItem.h"

namespace {

using engine::GameObject;
using engine::Vector2;

// A height on the screen clear of the arrows, the title and the item panel.
constexpr float kSwipeY = 1300;

// Fixes the screen at 1080 by 1920 after the base set-up, so that one pixel of a swipe is one
// canvas unit in the tests that leave the resolution alone. A test enters the shop through Visit,
// then reads its nodes by name or drives it with Tap and Swipe.
class Shop : public ShopFixture {
 protected:
  void SetUp() override {
    ShopFixture::SetUp();
    engine::Screen::SetResolution(1080, 1920);
  }
  // The scene change done, the shop's first frames run.
  WeaponScene* Arrive() {
    // The load must have finished before the root can be looked up. If the shop did not open, the
    // result is null, so tests that might meet this assert on it first.
    Seconds(1);
    GameObject* root = GameObject::Find("WeaponScene");
    return root ? root->GetComponent<WeaponScene>() : nullptr;
  }
  WeaponScene* Visit(ShopData::Type type) {
    WeaponScene::Enter(type);
    return Arrive();
  }
  WeaponScene* Visit(const ShopData& weapon) {
    WeaponScene::Enter(weapon);
    return Arrive();
  }
  static GameObject* Node(WeaponScene* shop, const char* name) {
    return TovUtils::FindGameObjectByNameInAllChildren(shop->gameObject(), name);
  }
  // The names come in a fixed order, left before right, so a test can compare the whole list at
  // once.
  static std::vector<std::string> Arrows(WeaponScene* shop) {
    std::vector<std::string> shown;
    for (const char* arrow : {"leftArrow", "rightArrow"})
      if (Node(shop, arrow)->activeSelf()) shown.push_back(arrow);
    return shown;
  }
  // The models standing under a preview root.
  static std::vector<std::string> Models(WeaponScene* shop, const char* root) {
    // Lists every child, not just the newest, so a model left over from an earlier selection shows
    // up as an extra name.
    std::vector<std::string> names;
    for (engine::Transform* child : Node(shop, root)->transform()->children()) names.push_back(child->name());
    return names;
  }
  // One finger across the screen in steps of the given widths, then lifted.
  void Swipe(float fromX, const std::vector<float>& steps) {
    // Each change of the touch gets a frame of its own, so the shop sees the press, every move and
    // the lift separately.
    engine::Input::PressAt({fromX, kSwipeY});
    Frames(1);
    float x = fromX;
    for (float step : steps) {
      // Steps are relative to the last position and add up: from 540, steps of -64 and -64 end at
      // 412. A negative step moves the finger left, towards the next weapon.
      x += step;
      engine::Input::DragTo({x, kSwipeY});
      Frames(1);
    }
    engine::Input::ReleaseAt({x, kSwipeY});
    Frames(1);
  }
  // The count is never reset here, so a test takes it before acting and compares the difference.
  int Pulses() const { return native_->Count("TapticImpactMedium"); }
};

using Names = std::vector<std::string>;

TEST_F(Shop, EachKindOpensOnTheWeaponItWasEnteredForWithItsPreview) {
  // The counts 6, 2 and 3 are the sizes of the three weapon lists. A weapon added to the tables
  // changes its count here and the total of 11 in the next test.
  const struct {
    ShopData* weapon;
    const char* root;
    const char* model;
    size_t count;
  } cases[] = {{&Primary(2), "WeaponRoot", "Bubbles", 6},
               {&Secondary(1), "SecondaryWeaponRoot", "Drone", 2},
               {&Skill(0), "SkillRoot", "AirStrike", 3}};
  for (const auto& c : cases) {
    WeaponScene* shop = Visit(*c.weapon);
    ASSERT_TRUE(shop) << c.model;
    EXPECT_EQ(WeaponScene::sShopType, c.weapon->type());
    EXPECT_EQ(shop->shopdatas().size(), c.count);
    EXPECT_EQ(shop->selectIndex(), c.weapon->index());
    EXPECT_EQ(Models(shop, c.root), Names{c.model});
    ASSERT_TRUE(shop->lastPreviewObject());
    EXPECT_EQ(shop->lastPreviewObject()->name(), c.model);
    EXPECT_EQ(Node(shop, "WeaponNameTile")->GetComponent<WeaponNameTile>()->shopData(), c.weapon);
    EXPECT_EQ(Node(shop, "WeaponSceneShopItem")->GetComponent<WeaponSceneShopItem>()->shopData(), c.weapon);
    EXPECT_TRUE(TokenBox::instance) << "the coin and gem bar is on top";
  }
}

TEST_F(Shop, EveryWeaponOfEveryKindHasAPreviewModel) {
  std::vector<ShopData*> weapons;
  for (const auto& data : ShopManagerPrimaryWeapon::Instance()->datas()) weapons.push_back(data.get());
  for (const auto& data : ShopManagerSecondaryWeapon::Instance()->datas()) weapons.push_back(data.get());
  for (const auto& data : ShopManagerSkill::Instance()->datas()) weapons.push_back(data.get());
  // 6 + 2 + 3 from the three managers. Without this check an empty list would let the loop below
  // pass with nothing tested.
  ASSERT_EQ(weapons.size(), 11u);
  for (ShopData* weapon : weapons) {
    GameObject* model = TovUtils::Instantiate(weapon->previewResPath());
    ASSERT_TRUE(model) << weapon->key();
    const auto renderers = model->GetComponentsInChildren<engine::MeshRenderer>();
    // A model without renderers would skip the material check below altogether, so it has to fail
    // here.
    EXPECT_FALSE(renderers.empty()) << weapon->key();
    for (const engine::MeshRenderer* renderer : renderers)
      EXPECT_TRUE(renderer->sharedMaterial()) << weapon->key() << " " << renderer->name();
  }
  EXPECT_EQ(Errors(), 0);
}

TEST_F(Shop, EnteringWithAKindOpensOnTheEquippedWeaponOrTheFirst) {
  ShopManagerPrimaryWeapon::Instance()->SetSelected(ShopManagerPrimaryWeapon::Instance()->datas().at(3).get());
  EXPECT_EQ(Visit(ShopData::Type::PrimaryWeapon)->selectIndex(), 3);
  // The fallback to the first weapon can only be seen while no secondary weapon is equipped, so
  // this is made sure of before entering.
  ASSERT_FALSE(ShopManagerSecondaryWeapon::Instance()->selected());
  WeaponScene::Enter(nullptr, ShopData::Type::SecondaryWeapon);
  EXPECT_EQ(Arrive()->selectIndex(), 0) << "nothing equipped: the first";

  // The home buttons pass the first weapon the gems buy from the equipped one on.
  LevelManager::instance().SetLevelIndex(5);
  GameManager::SetGem(250);
  // The weapon of index 3, equipped at the top of this test, is still the selected one, so the
  // search starts from there and not from the first weapon.
  ShopData* next = ShopManagerPrimaryWeapon::Instance()->lastCanGemBuy();
  ASSERT_TRUE(next);
  EXPECT_EQ(next->index(), 3) << "at or after the equipped weapon";
  WeaponScene::Enter(next, ShopData::Type::PrimaryWeapon);
  EXPECT_EQ(Arrive()->selectIndex(), 3);
}

TEST_F(Shop, ArrowsShowOnlyWhereAStepIsPossible) {
  WeaponScene* shop = Visit(Primary(0));
  EXPECT_EQ(Arrows(shop), Names{"rightArrow"});
  Tap(Node(shop, "rightArrow"));
  EXPECT_EQ(shop->selectIndex(), 1);
  EXPECT_EQ(Arrows(shop), (Names{"leftArrow", "rightArrow"}));
  // The primary list has six weapons, so 5 is the last index and only the way back is left.
  shop->SetSelectIndex(5);
  EXPECT_EQ(Arrows(shop), Names{"leftArrow"});
  Tap(Node(shop, "leftArrow"));
  EXPECT_EQ(shop->selectIndex(), 4);
  // 6 is one past the last weapon and -1 one before the first. Neither wraps round nor clamps, so
  // the selection stays on 4.
  shop->SetSelectIndex(6);
  shop->SetSelectIndex(-1);
  EXPECT_EQ(shop->selectIndex(), 4) << "an index outside the list is ignored";
}

TEST_F(Shop, ASwipeStepsOnceAPerTouchBeyondTheThresholdInCanvasUnits) {
  WeaponScene* shop = Visit(Primary(2));
  const int pulses = Pulses();
  // The two moves add up to -128, which only equals the threshold; a step needs more than that.
  Swipe(540, {-64, -64});
  EXPECT_EQ(shop->selectIndex(), 2) << "exactly 128 units do not step";
  // The sum passes the threshold on the second move, at -129, and steps from 2 to 3. The 400 units
  // that follow belong to the same touch and change nothing.
  Swipe(540, {-64, -65, -200, -200});
  EXPECT_EQ(shop->selectIndex(), 3) << "one step however far the same touch goes";
  // One pulse for two swipes: the one that stayed at the threshold gave none.
  EXPECT_EQ(Pulses(), pulses + 1);
  Swipe(300, {300});
  EXPECT_EQ(shop->selectIndex(), 2) << "to the right: the previous weapon";

  // On a screen twice as wide as the canvas the finger travels twice as far.
  engine::Screen::SetResolution(2160, 3840);
  // The canvas needs a frame to take on the new resolution before its width is read.
  Frames(1);
  ASSERT_FLOAT_EQ(Node(shop, "Canvas")->rectTransform()->rect().width, 1080);
  // Two pixels now make one canvas unit, so 256 pixels are exactly 128 units and do not step,
  // while the 257 pixels of the next swipe are 128.5 units and do.
  Swipe(1080, {-128, -128});
  EXPECT_EQ(shop->selectIndex(), 2);
  Swipe(1080, {-128, -129});
  EXPECT_EQ(shop->selectIndex(), 3);
}

TEST_F(Shop, ASwipeAtEitherEndPulsesWithoutAStep) {
  WeaponScene* shop = Visit(Secondary(0));
  const int pulses = Pulses();
  Swipe(300, {300});
  EXPECT_EQ(shop->selectIndex(), 0);
  EXPECT_EQ(Pulses(), pulses + 1);
  // Index 1 is the last of the two secondary weapons. The count below rises by one more only, for
  // the swipe, so selecting by index gives no pulse.
  shop->SetSelectIndex(1);
  Swipe(800, {-300});
  EXPECT_EQ(shop->selectIndex(), 1);
  EXPECT_EQ(Pulses(), pulses + 2);
}

class OneSkillShop : public Shop {
 protected:
  // The base's edits go first, and the skill list is then cut down to a single entry.
  void EditTables() override {
    Shop::EditTables();
    EditMainRow({{kShopSkill, "3002"}});
  }
};

// With one weapon, index 0 is both the first and the last, so a swipe either way is a swipe at an
// end.
TEST_F(OneSkillShop, AListOfOneHidesBothArrowsAndASwipeOnlyPulses) {
  WeaponScene* shop = Visit(ShopData::Type::SkillWeapon);
  EXPECT_EQ(Arrows(shop), Names{});
  EXPECT_EQ(shop->lastPreviewObject()->name(), "Meteor");
  const int pulses = Pulses();
  Swipe(800, {-300});
  Swipe(300, {300});
  EXPECT_EQ(shop->selectIndex(), 0);
  EXPECT_EQ(Pulses(), pulses + 2);
}

TEST_F(Shop, EachSelectionReplacesThePreviewOfAnyKind) {
  WeaponScene* shop = Visit(Primary(0));
  Tap(Node(shop, "rightArrow"));
  EXPECT_EQ(Models(shop, "WeaponRoot"), Names{"Gatling"});
  GameObject* preview = shop->lastPreviewObject();
  // Comparing the two counts, instead of naming a number, keeps the check valid when the model
  // gets more or fewer parts.
  EXPECT_EQ(preview->GetComponentsInChildren<engine::ParticleSystem>().size(),
            preview->GetComponentsInChildren<engine::MeshRenderer>().size())
      << "one flash from each of its renderers";

  // Each visit loads the scene anew, so the shop pointer has to be taken again.
  shop = Visit(Secondary(0));
  EXPECT_TRUE(shop->lastPreviewObject()->GetComponentsInChildren<engine::ParticleSystem>().empty()) << "no flash";
  Tap(Node(shop, "rightArrow"));
  Tap(Node(shop, "leftArrow"));
  EXPECT_EQ(Models(shop, "SecondaryWeaponRoot"), Names{"Mortar"}) << "the old models do not pile up";
}

TEST_F(Shop, TheWeaponBobsAndASkillDropsInFromAboveOnEverySelection) {
  WeaponScene* shop = Visit(Primary(0));
  engine::Transform* root = Node(shop, "WeaponRoot")->transform();
  // Where the scene file stands it, up 0.15 and back every 6 s.
  float low = 1e9f, high = -1e9f;
  // 768 frames of 1/64 s are 12 s, two whole bobs, so both the lowest and the highest point are
  // met wherever in its motion the root starts.
  for (int frame = 0; frame < 64 * 12; ++frame) {
    Frames(1);
    low = std::min(low, root->localPosition().y);
    high = std::max(high, root->localPosition().y);
  }
  EXPECT_NEAR(low, 0.2f, 1e-3f);
  EXPECT_NEAR(high, 0.35f, 1e-3f);

  shop = Visit(Skill(0));
  engine::Transform* skill = Node(shop, "SkillRoot")->transform();
  // The drop of the first selection has to end before the height can be taken as the resting one.
  Seconds(1);
  const float skillRest = skill->localPosition().y;
  Tap(Node(shop, "rightArrow"));
  // The root has already come down part of the way by the time it is read, hence 0.5 and not the
  // full unit.
  EXPECT_GT(skill->localPosition().y, skillRest + 0.5f) << "it starts one unit up";
  // The second and third drops begin before the one before them has settled. If a drop took the
  // current height as its resting place, the root would end too high.
  Tap(Node(shop, "rightArrow"));
  Tap(Node(shop, "leftArrow"));
  Seconds(0.7f);
  EXPECT_NEAR(skill->localPosition().y, skillRest, 1e-4f) << "quick selections never leave it raised";
  // Half the period of the weapon's bob, long enough for such a motion to show.
  Seconds(3);
  EXPECT_NEAR(skill->localPosition().y, skillRest, 1e-4f) << "a skill does not bob";
}

TEST_F(Shop, LevelUpsAndPurchasesPlayTheirEffectAndSounds) {
  Primary(0).Get("test");
  WeaponScene* shop = Visit(Primary(0));
  GameObject* art = Node(shop, "Art3D");
  // The upgrade is made on the weapon's data and not through a button, so the effect must come
  // from the shop following the data.
  Primary(0).Upgrade("test");
  EXPECT_TRUE(TovUtils::FindGameObjectByNameInAllChildren(art, "weaponshop_upgrade"));
  EXPECT_TRUE(SampleSound2D::IsEffectPlaying("1004"));
  Seconds(3.1f);
  EXPECT_FALSE(TovUtils::FindGameObjectByNameInAllChildren(art, "weaponshop_upgrade"));

  LevelManager::instance().SetLevelIndex(1);
  GameManager::SetGem(60);
  Tap(Node(shop, "rightArrow"));
  Frames(1);
  Tap(Node(shop, "gemBuy"));
  EXPECT_TRUE(Primary(1).getted());
  EXPECT_TRUE(TovUtils::FindGameObjectByNameInAllChildren(art, "weaponshop_upgrade"));
  EXPECT_TRUE(SampleSound2D::IsEffectPlaying("1056"));
  EXPECT_TRUE(SampleSound2D::IsEffectPlaying("1006"));

  // A break-through's display opens on the shop's own popup layer.
  LevelUpTo(Primary(1), 5);
  // The gems pay for the break-through, which takes the weapon from level 5 to 6.
  GameManager::SetGem(1000);
  Seconds(1.1f);
  Tap(Node(shop, "break"));
  EXPECT_EQ(Primary(1).level(), 6);
  EXPECT_EQ(Node(shop, "PopupLayer")->GetComponentsInChildren<WeaponBreakDisplayPanel>().size(), 1u);
}

TEST_F(Shop, TheBackButtonAndTheBackKeyGoBackToTheGameButNotDuringALoad) {
  WeaponScene* shop = Visit(Primary(0));
  EXPECT_LT(Node(shop, "goback")->rectTransform()->anchoredPosition().x, 0) << "still sliding in";
  Seconds(0.5f);
  EXPECT_FLOAT_EQ(Node(shop, "goback")->rectTransform()->anchoredPosition().x, 0);
  // The leftmost of the four corners decides, as the whole button has to lie inside the screen.
  float left = 1e9f;
  for (const engine::Vector2& c : engine::RectTransformUtility::ScreenCorners(Node(shop, "goback")->rectTransform()))
    left = std::min(left, c.x);
  EXPECT_GT(left, 0) << "the template keeps it clear of the screen's edge";
  Tap(Node(shop, "goback"));
  EXPECT_EQ(LoadingScene::NextScene, "GameScene");
  Seconds(1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "GameScene");

  WeaponScene::Enter(ShopData::Type::PrimaryWeapon);
  // Pressed while the shop is still being uncovered.
  Seconds(0.35f);
  // These two checks pin the moment: the shop already exists but the load is still on. If the
  // timing of a load changes, they fail, and the key press below cannot pass by coming too early
  // or too late.
  ASSERT_TRUE(LoadingScene::Loading);
  ASSERT_TRUE(GameObject::Find("WeaponScene"));
  engine::Input::PressKey(engine::KeyCode::Escape);
  Seconds(1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "WeaponScene");

  // The same key with the load over: now it leaves the shop.
  engine::Input::PressKey(engine::KeyCode::Escape);
  Frames(2);
  EXPECT_EQ(LoadingScene::NextScene, "GameScene");
}

TEST_F(Shop, AStoredIndexOutsideTheListSelectsNothing) {
  // Sets the stored kind and index directly instead of calling Enter, which takes a weapon or a
  // kind. With three skills, 9 is out of range and the selection is ignored, so the preview, the
  // arrows and the item panel stay untouched.
  WeaponScene::sShopType = ShopData::Type::SkillWeapon;
  WeaponScene::sShopDateIndex = 9;
  LoadingScene::GotoScene("WeaponScene", "LoadingScene");
  WeaponScene* shop = Arrive();
  ASSERT_TRUE(shop);
  EXPECT_FALSE(shop->lastPreviewObject());
  EXPECT_EQ(Arrows(shop), (Names{"leftArrow", "rightArrow"})) << "as the scene file has them";
  EXPECT_FALSE(Node(shop, "WeaponSceneShopItem")->GetComponent<WeaponSceneShopItem>()->shopData());
  EXPECT_EQ(Errors(), 0);
}

}  // namespace
