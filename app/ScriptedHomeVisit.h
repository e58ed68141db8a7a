#pragma once
// What the scripted player does between levels, with one finger fed through
// the input layer: on each home screen it follows the tutorial finger, goes
// once a run to the weapon shop, takes a few quick upgrades it can pay, the
// daily sign-in when it is due and a talent draw when one is offered, and
// looks once a run at the settings. It goes once a run to each kind's shop
// (primary and secondary weapons, skills) once its home button shows and
// nothing covers it; in a
// shop it looks through the weapons from the one it opens on, equips the
// best it owns or can buy with its gems and goes back. It only pays what the screen shows it can afford.
//
// Each step waits for the answer of its tap before the next, so it stays
// busy (and the player keeps its finger off the screen) until the home
// screen has nothing more to offer.
#include <cstdint>
#include <functional>
#include <optional>
#include <set>
#include <string>

#include "data/ShopData.h"
#include "engine/core/Ref.h"

class CurrencyGetfreeBox;
class GameScene;
class GameSceneQuickUpgradeBarItem;
class SignintPage;
class TalentPage;
class WeaponScene;
namespace engine {
class GameObject;
}

class ScriptedHomeVisit {
 public:
  using LineWriter = std::function<void(const std::string&)>;

  explicit ScriptedHomeVisit(LineWriter line);

  // Runs before each engine step while no level is running: with the home
  // screen's scene, or with none while the shop is shown. True while it is
  // busy.
  bool Frame(GameScene* scene);
  // True once, for the first home screen after the shop: the same level's,
  // not a new one.
  bool ReturnFromShop();
  // The run's first trip to a shop has begun.
  bool shopVisited() const { return trip_ != Trip::none; }
  // The home screen's buttons, corner buttons and quick upgrade bar slide
  // in as it shows (and back after a popup): it has settled once no tween
  // that ends moves anything on its canvas.
  static bool Sliding(GameScene& scene);

 private:
  enum class Trip { none, going, away, back };
  // A tap whose answer is awaited, and how its transcript line reads.
  struct Pending {
    enum class Kind { none, upgrade, signin, buy, freeGems } kind = Kind::none;
    ShopData* weapon = nullptr;  // lives in its shop manager
    int32_t level = 0;
    int32_t day = 0;
    std::string reward;  // the sign-in's weapon key on a weapon day
    int32_t coins = 0;
    int32_t gems = 0;
    int64_t untilFrame = 0;  // the frame after which the answer is given up
  };

  bool VisitHome(GameScene& scene);
  bool VisitShop(WeaponScene& shop);
  // True while the answer of the last tap is awaited; writes its line once seen.
  bool Awaiting();
  // Taps the object's centre once it has popped in; false while it cannot be tapped.
  bool Tap(engine::GameObject* object);
  void TapSigninPage(SignintPage& page);
  void TapTalentPage(TalentPage& page);
  static CurrencyGetfreeBox* FreeCurrencyBox(WeaponScene& shop);
  void TapFreeCurrencyBox(CurrencyGetfreeBox& box);
  // Taps the first slot whose paid step the balance covers; false when none does.
  bool TapQuickUpgrade(GameScene& scene);
  bool TapSlot(GameSceneQuickUpgradeBarItem& slot);
  // The kind of shop one of the home screen's three weapon buttons opens; none for another object.
  static std::optional<ShopData::Type> ShopOf(GameScene& scene, const engine::GameObject* button);
  // Taps one of those buttons.
  void GoToShop(engine::GameObject* weaponButton, ShopData::Type kind);
  void Await(Pending pending);

  LineWriter line_;
  engine::Ref<GameScene> home_;  // the home screen last seen
  Trip trip_ = Trip::none;
  std::set<ShopData::Type> shopsVisited_;  // the kinds whose shop a trip has been asked for
  int64_t tripAskedFrame_ = 0;  // the frame of a weapon button's tap
  // Quick upgrades taken on one home screen at most.
  static constexpr int kUpgradesPerHome = 3;
  int32_t upgradedLevel_ = -1;  // level index whose home screen is done with quick upgrades
  int32_t upgradeLevel_ = -1;   // level index whose home screen upgradesHere_ counts
  int32_t upgradesHere_ = 0;
  int32_t signinLevel_ = -1;    // level index whose home screen asked for the sign-in
  int32_t talentLevel_ = -1;    // level index whose home screen opened the talent page
  bool drawTapped_ = false;     // on the talent page: the draw was tapped (or none is offered)
  int32_t drawsBefore_ = 0;
  bool settingsSeen_ = false;    // the settings were opened once this run
  bool freeGemsAsked_ = false;   // in the shop: a price beyond the gems was tapped once this run
  bool freeGemsTaken_ = false;   // the free gems' video was watched
  bool scanning_ = true;  // in the shop: still stepping right through the list
  int32_t best_ = -1;     // in the shop: index of the best weapon seen that can be had
  bool buyTried_ = false;  // in the shop: the best one's gem price was tapped
  Pending pending_;
  float nextTapTime_ = 0;  // unscaled time before which nothing is tapped
};
