#include "app/ScriptedPlayer.h"

#include "app/PlayPictures.h"

#include <fmt/format.h>

#include <algorithm>
#include <limits>
#include <utility>

#include "app/DesktopPrint.h"
#include "app/ScriptedTap.h"
#include "combat/Entity.h"
#include "combat/Monster.h"
#include "combat/Player.h"
#include "data/CoinGains.h"
#include "data/GameManager.h"
#include "data/LevelManager.h"
#include "data/ShopData.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Screen.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransformUtility.h"
#include "home/GameSceneBonusResult.h"
#include "home/GameSceneResult.h"
#include "level/GameScene.h"
#include "level/GameSceneContinue.h"
#include "level/GameSceneSkillButton.h"
#include "level/workflow/Runtime.h"
#include "shell/LoadingScene.h"
#include "shell/PopupPanel.h"
#include "panels/PausePopupPanel.h"
#include "shop/BatteryUpgradePanel.h"
#include "shop/MechaConfirmPanel.h"
#include "shop/WeaponRecommendPanel.h"

namespace {

// A popup button is tapped at most this often (unscaled seconds), so that
// its pop-in and the answer of a tap have time to show.
constexpr float kTapInterval = 0.5f;

engine::Transform* FindChild(engine::Transform* parent, std::string_view name) {
  for (int i = 0; i < parent->childCount(); ++i) {
    engine::Transform* child = parent->GetChild(i);
    if (child->gameObject()->name() == name) return child;
    if (engine::Transform* below = FindChild(child, name)) return below;
  }
  return nullptr;
}

// A level tagged as a boss fight in the progress bar.
bool BossFight(const LevelTemplate& level) { return level.icon == "level_tag_boss"; }

}  // namespace

ScriptedPlayer::ScriptedPlayer(Options options, std::FILE* out)
    : options_(std::move(options)), out_(out), coverage_(std::make_unique<PlayCoverage>()) {
  if (options_.pictures)
    pictures_ = std::make_unique<PlayPictures>(options_.pictures, options_.pictureWidth, options_.pictureHeight);
  // A kill is the game's own: the hit that fells a monster, as the report counts it.
  Monster::onFelled.Add(this, [this](Monster* monster) { NoteKill(*monster); });
  // A spawn is noted as it is made, before anything can hit it.
  Monster::onCreated.Add(this, [this](Monster* monster) { NoteSpawn(*monster); });
  // Told by the game as it pays, not by the analytics, which a store that is
  // not written holds back and which tell nothing of a full balance's gains.
  CoinGains::onGain.Add(this, [this](const std::string& reason, int32_t asked) { NoteCoinGain(reason, asked); });
  // A balance or the hero's hit points are told as they change, so that what
  // happens in a frame the player does not look at (a scene change's, a
  // loading screen's, the shop's) is told all the same.
  GameManager::onCoinChanged.Add(this, [this](int32_t) { NoteBalances(); });
  GameManager::onGemChanged.Add(this, [this](int32_t) { NoteBalances(); });
  Entity::onBeAttack.Add(this, [this](int32_t, Entity* entity) { NoteHit(entity); });
  GameScene::onLevelPassedOver.Add(this, [this](GameScene* scene, int32_t number) { NotePassedOver(*scene, number); });
}

ScriptedPlayer::~ScriptedPlayer() {
  Monster::onFelled.Remove(this);
  Monster::onCreated.Remove(this);
  CoinGains::onGain.Remove(this);
  GameManager::onCoinChanged.Remove(this);
  GameManager::onGemChanged.Remove(this);
  Entity::onBeAttack.Remove(this);
  GameScene::onLevelPassedOver.Remove(this);
}

// A fair coin for one rule at one try of a level: a hash of the four, so
// that no rule's choice follows another's.
bool ScriptedPlayer::Coin(uint32_t seed, int32_t levelNumber, int32_t triesBefore, Rule rule) {
  const auto mix = [](uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
  };
  uint64_t hash = mix(seed);
  for (const uint64_t part : {static_cast<uint64_t>(static_cast<uint32_t>(levelNumber)),
                              static_cast<uint64_t>(static_cast<uint32_t>(triesBefore)), static_cast<uint64_t>(rule)})
    hash = mix(hash ^ part);
  return (hash >> 63) != 0;
}

// The run's first fall is declined, so a level is failed and played again,
// and its second revived; after those only the first fall of a try may be
// revived: on a level's first try by the revive coin, on a try after a
// failed one always, so the level is not failed for want of a revive twice.
bool ScriptedPlayer::RevivesFall(uint32_t seed, int32_t levelNumber, int32_t triesBefore, int32_t runFalls) {
  if (runFalls < 2) return runFalls == 1;
  return triesBefore > 0 || Coin(seed, levelNumber, triesBefore, Rule::revive);
}

// The last level of the campaign's chain tagged as a boss fight; -1 if none.
int32_t ScriptedPlayer::LastBossIndex() {
  const auto& levels = LevelManager::instance().levels();
  for (int32_t i = static_cast<int32_t>(levels.size()) - 1; i >= 0; --i)
    if (levels[i]->template_ && BossFight(*levels[i]->template_)) return i;
  return -1;
}

// The result screen's video is taken on every third level number, counted from the seed.
bool ScriptedPlayer::TakesVideo(uint32_t seed, int32_t levelNumber) {
  // Summed wide: a seed at the top of its range must not wrap round to a multiple.
  return (static_cast<uint64_t>(seed) + static_cast<uint64_t>(levelNumber)) % 3 == 0;
}

// The turret's upgrade is taken when seed + level number is even.
bool ScriptedPlayer::TakesTurretUpgrade(uint32_t seed, int32_t levelNumber) {
  return (seed + static_cast<uint32_t>(levelNumber)) % 2 == 0;
}

bool ScriptedPlayer::finished() const {
  // The level manager is asked only once the levels are in play: it is built on first use.
  if (options_.levels == 0 || levelsDone_ + static_cast<int>(passedOver_.size()) < options_.levels) return false;
  return LevelManager::instance().passedOver() == 0 && !LevelManager::instance().noLevelBuilds();
}

std::string ScriptedPlayer::RealTime(double seconds) { return fmt::format("({:.2f} s real)", seconds); }

engine::Vector2 ScriptedPlayer::ScreenCentre() {
  return {engine::Screen::width() * 0.5f, engine::Screen::height() * 0.5f};
}

void ScriptedPlayer::Line(const std::string& text) const {
  const std::string line = fmt::format("[{:8.2f}s] {}", engine::Time::time(), text);
  DesktopPrint(out_, "{}\n", line);
  if (pictures_) pictures_->Note(line);
}

void ScriptedPlayer::Frame(double wallSeconds) {
  wallSeconds_ = wallSeconds;
  if (finished() || failed()) return;
  ObserveClosing();
  if (LoadingScene::Loading) {
    finger_.Release();
    return;
  }
  if (pictures_) pictures_->Frame(level_.index + 1);
  engine::GameObject* sceneObject = engine::GameObject::Find("GameScene");
  GameScene* scene = sceneObject ? sceneObject->GetComponent<GameScene>() : nullptr;
  if (!scene) {
    coverage_->Frame();
    if (homeVisit_.Frame(nullptr)) finger_.Release();
    return;
  }
  // A level passed over is no level played; none that can be built ends the run below.
  if (!scene->mUnbuiltReason.empty() && !LevelManager::instance().noLevelBuilds()) return;
  if (scene != scene_.Get() && homeVisit_.ReturnFromShop()) scene_ = scene;
  if (scene != scene_.Get()) {
    if (inLevel_) EndLevel(wallSeconds);
    if (finished()) return;
    BeginLevel(scene, wallSeconds);
  }
  // Not once the run is over.
  coverage_->Frame();
  Observe(scene);
  if (LevelManager::instance().noLevelBuilds()) {
    // The game gave up passing over: none of them was.
    passedOver_.clear();
    failure_ = "no level of the data set can be built";
    engine::Log::Error("{}", failure_);
    return;
  }
  if (engine::Time::time() - level_.startGameTime > kLevelSeconds) {
    failure_ = DesktopFormat("level {} did not end within {} s of game time", level_.index + 1, kLevelSeconds);
    engine::Log::Error("{}", failure_);
    return;
  }
  if (!scene->mIsGamePlay && homeVisit_.Frame(scene)) return;
  if (AnswerPopup(scene)) {
    finger_.Release();
    return;
  }
  if (!scene->mIsGamePlay) {
    // The first touch starts the level, once the home screen has settled.
    if (!ScriptedHomeVisit::Sliding(*scene)) finger_.Press(ScreenCentre());
    return;
  }
  // Left alone, the hero falls to the boss: the revive popup's two answers
  // are then given on every seed, however well the run went before.
  if (level_.letsFall && runFalls_ < 2) {
    finger_.Release();
    return;
  }
  if (UseSkill(scene)) return;
  // Once a run, in the first fight, a look at the pause menu.
  if (!pausedOnce_ && level_.kills > 0 && scene->ccpause()) {
    finger_.Release();
    if (TapObject(scene->ccpause()->transform())) {
      pausedOnce_ = true;
      Line("pause");
    }
    return;
  }
  aim_.Frame(*scene);
}

void ScriptedPlayer::BeginLevel(GameScene* scene, double wallSeconds) {
  scene_ = scene;
  trigger_ = nullptr;
  if (options_.levels == 0) {
    const LevelManager& levels = LevelManager::instance();
    options_.levels = static_cast<int>(levels.levels().size() + levels.loopLevels().size());
  }
  if (!rulesStated_) {
    rulesStated_ = true;
    // The balance every later change is told from.
    coins_ = GameManager::coin();
    gems_ = GameManager::gem();
    lastBossIndex_ = LastBossIndex();
    Line(DesktopFormat("rules of seed {}: the run's first fall is declined and its second revived, after which "
                       "the first fall of a try is revived on a level's first try when the revive coin of "
                       "(seed, level, try) falls heads, on a later try always; "
                       "the result's video is taken when seed + level is a multiple of 3; "
                       "a weapon trial is taken for a weapon not yet played, else when the trial coin of "
                       "(seed, level, try) falls heads, "
                       "never while the daily sign-in is due nor before the first shop visit; "
                       "a run that has fallen fewer than twice by the last boss fight puts the finger down there "
                       "until it has; the turret's upgrade is taken when seed + level is even",
                       options_.seed));
  }
  finger_.Forget();
  aim_.BeginLevel();
  level_ = {};
  level_.index = LevelManager::instance().levelIndex();
  if (level_.index != triedLevel_) {
    triedLevel_ = level_.index;
    failedTries_ = 0;
  }
  level_.letsFall = level_.index == lastBossIndex_ && runFalls_ < 2;
  level_.startGameTime = engine::Time::time();
  level_.startWallSeconds = wallSeconds;
  level_.startCoins = GameManager::coin();
  level_.startGems = GameManager::gem();
  inLevel_ = true;
  const std::string map = scene->mLevelTemplate ? scene->mLevelTemplate->mapResPath : std::string("none");
  const bool boss = scene->mLevelTemplate && BossFight(*scene->mLevelTemplate);
  Line(DesktopFormat("level {}: map {}{}, coins {}, gems {}", level_.index + 1, map, boss ? " (boss fight)" : "",
                     level_.startCoins, level_.startGems));
}

void ScriptedPlayer::EndLevel(double wallSeconds) {
  inLevel_ = false;
  const float gameSeconds = engine::Time::time() - level_.startGameTime;
  Line(DesktopFormat("level {} left: {}, {} spawned, {} killed, {} revives, coins {:+}, gems {:+}, {:.2f} s of game time "
                     "{}",
                     level_.index + 1, level_.resultShown ? "won" : "failed", level_.spawns, level_.kills,
                     level_.revives, GameManager::coin() - level_.startCoins, GameManager::gem() - level_.startGems,
                     gameSeconds, RealTime(wallSeconds - level_.startWallSeconds)));
  // Every way out of the revive popup pays its coins, once.
  if (level_.revivePayments != level_.falls)
    CheckFailed(DesktopFormat("level {}: the revive popup paid {} times for {} falls", level_.index + 1,
                              level_.revivePayments, level_.falls));
  if (!level_.resultShown) {
    if (++failedTries_ >= kTriesPerLevel) {
      failure_ = DesktopFormat("level {} failed {} times in a row", level_.index + 1, failedTries_);
      engine::Log::Error("{}", failure_);
    }
    return;
  }
  coverage_->Count("results", "won");
  ++levelsDone_;
  // Nothing but the result's reward pays between its showing and the next
  // level, besides scene rewards picked up before it that land after it;
  // the balance takes them all up to its top.
  const int64_t gained = int64_t{GameManager::coin()} - level_.coinsAtResult;
  const int64_t room = int64_t{std::numeric_limits<int32_t>::max()} - level_.coinsAtResult;
  if (gained != std::min(level_.rewardShown + level_.sceneCoinsAfterResult, room))
    CheckFailed(DesktopFormat("level {}: the result paid {} coins but showed {}{}", level_.index + 1,
                              gained - level_.sceneCoinsAfterResult, level_.rewardShown,
                              room < level_.rewardShown + level_.sceneCoinsAfterResult
                                  ? fmt::format(", and the balance had room for {}", room)
                                  : std::string()));
}

void ScriptedPlayer::CheckFailed(const std::string& text) {
  engine::Log::Error("{}", text);
  checksFailed_.push_back(text);
}

void ScriptedPlayer::Observe(GameScene* scene) {
  if (scene->mIsGamePlay) {
    BehaviorWorkflow::Trigger* active = BehaviorWorkflow::Runtime::instance()->active.Get();
    if (active && active != trigger_.Get()) {
      trigger_ = active;
      Line(DesktopFormat("trigger {} entered", active->gameObject()->name()));
      Picture("trigger-" + active->gameObject()->name());
    }
  }
}

void ScriptedPlayer::ObserveClosing() {
  if (closingName_.empty()) return;
  const engine::GameObject* popup = closing_.Get();
  if (popup && popup->activeInHierarchy()) return;
  Line("popup closed: " + closingName_);
  closing_ = nullptr;
  closingName_.clear();
}

void ScriptedPlayer::NoteHit(const Entity* entity) {
  // The game tells only a hit that took hit points.
  const auto* hero = dynamic_cast<const Player*>(entity);
  if (!hero || !inLevel_) return;
  Line(DesktopFormat("the hero was hit: {} hp left", std::max(hero->hp(), 0)));
}

void ScriptedPlayer::NoteSpawn(const Monster& monster) {
  ++level_.spawns;
  Line(DesktopFormat("spawned {} ({} hp)", monster.gameObject()->name(), monster.hp()));
}

void ScriptedPlayer::NoteKill(const Monster& monster) {
  ++level_.kills;
  Line(DesktopFormat("killed {}", monster.gameObject()->name()));
}

void ScriptedPlayer::NoteBalances() {
  // From the run's first level line, which states the balance they start from.
  if (!rulesStated_ || finished() || failed()) return;
  const int32_t coins = GameManager::coin();
  const int32_t gems = GameManager::gem();
  if (coins != coins_) Line(DesktopFormat("coins {:+} = {}", coins - coins_, coins));
  if (gems != gems_) Line(DesktopFormat("gems {:+} = {}", gems - gems_, gems));
  coins_ = coins;
  gems_ = gems;
}

void ScriptedPlayer::NoteAnalytics(const std::string& line) { coverage_->NoteAnalytics(line); }

void ScriptedPlayer::NoteCoinGain(const std::string& reason, int32_t asked) {
  if (!inLevel_) return;
  if (reason.starts_with("continue-")) ++level_.revivePayments;
  if (level_.resultShown && reason.starts_with("SceneRewards_")) level_.sceneCoinsAfterResult += asked;
}

void ScriptedPlayer::NotePassedOver(const GameScene& scene, int32_t levelNumber) {
  // The level played before it is left as the game goes on past it.
  if (inLevel_) EndLevel(wallSeconds_);
  // Only the levels asked for.
  if (failed() || (options_.levels > 0 && levelsDone_ + static_cast<int>(passedOver_.size()) >= options_.levels))
    return;
  passedOver_.push_back({levelNumber, scene.mMapRefusal.empty() ? scene.mUnbuiltReason : "map refused"});
}

std::string ScriptedPlayer::PassedOver() const {
  std::string text;
  for (size_t i = 0; i < passedOver_.size(); ++i) {
    const std::string& cause = passedOver_[i].cause;
    const bool first = i == 0 || passedOver_[i - 1].cause != cause;
    const bool last = i + 1 == passedOver_.size() || passedOver_[i + 1].cause != cause;
    text += (first ? (i == 0 ? "" : "; ") : ", ") + std::to_string(passedOver_[i].number);
    if (!last) continue;
    // At a group's last level, first says it is the group's only one.
    if (cause == "map refused")
      text += first ? ", its map refused" : ", their maps refused";
    else
      text += ", " + cause;
  }
  return text;
}

// A trial starts the level at once, before the home screen's upgrades and
// sign-in: it is taken for a weapon not yet played in this run, or else by
// the trial coin of the try; never while the daily sign-in is due, nor
// before the run's visit to the shop.
bool ScriptedPlayer::TakesTrial(GameScene& scene, const ShopData* weapon) const {
  engine::GameObject* button = scene.ccsigninBtn();
  if (button && button->activeInHierarchy() && GameManager::canSignin()) return false;
  if (!homeVisit_.shopVisited()) return false;
  if (weapon && coverage_->Played(*weapon) == 0) return true;
  return Coin(options_.seed, level_.index + 1, failedTries_, Rule::trial);
}

bool ScriptedPlayer::AnswerPopup(GameScene* scene) {
  engine::Transform* layer = scene->ccPopupLayer() ? scene->ccPopupLayerTransform() : nullptr;
  if (!layer) return false;
  // The popup made last is on top.
  for (int i = layer->childCount() - 1; i >= 0; --i) {
    engine::Transform* popup = layer->GetChild(i);
    engine::GameObject* object = popup->gameObject();
    if (!object->activeInHierarchy() || !object->GetComponent<PopupPanel>()) continue;
    if (auto* result = object->GetComponent<GameSceneResult>()) {
      if (!level_.resultShown) {
        level_.resultShown = true;
        level_.takesVideo = TakesVideo(options_.seed, level_.index + 1);
        level_.rewardShown = result->mRewardCount * (level_.takesVideo ? result->mMultiple : 1);
        level_.coinsAtResult = GameManager::coin();
        Line(DesktopFormat("result: level won, reward {} coins{}", result->mRewardCount,
                         level_.takesVideo ? fmt::format(", video for x{}", result->mMultiple) : std::string()));
      }
      TapButton(popup, level_.takesVideo ? "get" : "nothanks");
    } else if (auto* bonus = object->GetComponent<GameSceneBonusResult>()) {
      if (!level_.resultShown) {
        level_.resultShown = true;
        level_.takesVideo = TakesVideo(options_.seed, level_.index + 1);
        level_.rewardShown = bonus->mGoldRewardCount * (level_.takesVideo ? bonus->mMultiple : 1);
        level_.coinsAtResult = GameManager::coin();
        Line(DesktopFormat("result: bonus level won, reward {} coins and {} gems{}", bonus->mGoldRewardCount,
                         bonus->mGemRewardCount,
                         level_.takesVideo ? fmt::format(", video for x{}", bonus->mMultiple) : std::string()));
      }
      TapButton(popup, level_.takesVideo ? "getfree" : "nothanks");
    } else if (object->GetComponent<GameSceneContinue>()) {
      if (object != fallAnswered_.Get()) AnswerFall(*popup);
    } else if ((object->GetComponent<BatteryUpgradePanel>() && TakesTurretUpgrade(options_.seed, level_.index + 1)) ||
               object->GetComponent<MechaConfirmPanel>() ||
               (object->GetComponent<WeaponRecommendPanel>() &&
                TakesTrial(*scene, object->GetComponent<WeaponRecommendPanel>()->mShopData))) {
      // A trial starts the level from the home screen's offer: the home
      // screen is pictured under it before it is taken.
      if (pictures_ && !scene->mIsGamePlay && object->GetComponent<PopupPanel>()->opened())
        pictures_->TakeHome(level_.index + 1);
      // Taken once: the offer stays open while its video plays.
      if (object != offerTaken_.Get() && (TapButton(popup, "getfree") || TapButton(popup, "noadsGet"))) {
        offerTaken_ = object;
        Line("offer taken: " + object->name());
      }
    } else if (object->GetComponent<PausePopupPanel>()) {
      if (TapButton(popup, "ContinueBtn")) Line("pause: continue");
    } else if ((TapButton(popup, "nothanks") || TapButton(popup, "close")) && object != closing_.Get()) {
      // Noted once it has closed: a popup may stay open a while (an ad plays first).
      closing_ = object;
      closingName_ = object->name();
    }
    return true;
  }
  return false;
}

void ScriptedPlayer::AnswerFall(engine::Transform& popup) {
  const bool revive = level_.falls == 0 && RevivesFall(options_.seed, level_.index + 1, failedTries_, runFalls_);
  if (revive) {
    if (!TapButton(&popup, "revive")) return;
    ++level_.revives;
    Line(level_.letsFall ? "the hero, left alone, fell: revive" : "the hero fell: revive");
  } else {
    // The installation's free revive offers no way to decline but its countdown.
    const bool waits = GameSceneContinue::sFirstContinue();
    if (!waits && !TapButton(&popup, "nothanks")) return;
    const char* fell = level_.letsFall ? "the hero, left alone, fell" : "the hero fell";
    Line(DesktopFormat("{}: {}", fell,
                       waits ? "no thanks (the countdown runs out), the level is failed"
                             : "no thanks, the level is failed"));
  }
  ++level_.falls;
  ++runFalls_;
  fallAnswered_ = popup.gameObject();
}

bool ScriptedPlayer::TapButton(engine::Transform* popup, const char* buttonName) {
  return TapObject(FindChild(popup, buttonName));
}

bool ScriptedPlayer::TapObject(engine::Transform* button) {
  if (engine::Time::unscaledTime() < nextTapTime_) return false;
  if (!button || !ScriptedTappable(button->gameObject())) return false;
  nextTapTime_ = engine::Time::unscaledTime() + kTapInterval;
  return engine::Input::Click(button->gameObject());
}

bool ScriptedPlayer::UseSkill(GameScene* scene) {
  GameSceneSkillButton* button = scene->mSkillButton.Get();
  if (!button || button->state() != GameSceneSkillButton::State::fullEnergy) return false;
  if (!button->gameObject()->activeInHierarchy()) return false;
  // Slid away (while the hero sits in a turret or the mecha): nothing to tap.
  const std::vector<engine::RaycastResult> hits = engine::EventSystem::current().RaycastAll(
      engine::RectTransformUtility::ScreenCenter(button->gameObject()->rectTransform()));
  const engine::GameObject* top = hits.empty() ? nullptr : hits.front().gameObject.Get();
  if (!top || !top->transform()->IsChildOf(button->transform())) return false;
  // One finger: lift it, tap the button, and put it down again next frame.
  finger_.Release();
  if (engine::Input::Click(button->gameObject())) Line("skill used");
  return true;
}

void ScriptedPlayer::Picture(const std::string& what) {
  if (pictures_) pictures_->Take(level_.index + 1, what);
}

void ScriptedPlayer::WritePicturesPage(const std::string& coverageReport) {
  if (pictures_) pictures_->WritePage(coverageReport);
}
