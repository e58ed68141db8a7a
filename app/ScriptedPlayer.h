#pragma once
// Plays the game as a person would, with one finger fed through the input
// layer: from the home screen's first touch it holds the finger and aims
// with it (ScriptedAim) at what it sees that the level needs, uses
// the skill when it is full, takes the turrets and mechas it is offered,
// answers the revive popup, the result screen's video and the weapon trial
// offers by fixed rules of the seed (stated at the top of its transcript)
// and goes on; between levels it lets ScriptedHomeVisit go through the home
// screen and the shop.
// It writes a transcript a person can follow, a coverage report of what the
// run exercised (PlayCoverage) and, when asked, pictures of the screen
// (PlayPictures) at each trigger and at the moments PlayPictures watches.
//
// It decides before each frame from what the scene shows, so the same seed
// and frame time give the same play.
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

#include "app/PlayCoverage.h"
#include "app/ScriptedAim.h"
#include "app/ScriptedFinger.h"
#include "app/ScriptedHomeVisit.h"
#include "engine/core/Math.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

namespace engine {
class FileStore;
}
class Entity;
class Monster;
class PlayPictures;
class Player;
class ShopData;
class GameScene;
class PopupPanel;
namespace BehaviorWorkflow {
class Trigger;
}

class ScriptedPlayer {
 public:
  // Game time a level may take from its scene's start to leaving its result.
  static constexpr float kLevelSeconds = 600;
  // Failed tries of one level after which the run gives up.
  static constexpr int kTriesPerLevel = 8;

  struct Options {
    int levels = 0;                  // levels to finish; 0: one of each level row
    std::shared_ptr<const engine::FileStore> pictures;  // their folder; none: no pictures
    int pictureWidth = 0, pictureHeight = 0;  // 0: the screen's
    uint32_t seed = 1;               // chooses between reviving or not, video or not
  };

  ScriptedPlayer(Options options, std::FILE* out);
  ~ScriptedPlayer();
  ScriptedPlayer(const ScriptedPlayer&) = delete;
  ScriptedPlayer& operator=(const ScriptedPlayer&) = delete;

  // Feeds this frame's input; run before each engine step.
  void Frame(double wallSeconds);
  // Every level asked for has reached its result and been left, or was
  // passed over for a level the game then built.
  bool finished() const;
  // The run gave up: a level took longer than kLevelSeconds or failed
  // kTriesPerLevel tries in a row (logged as an error; failure() says which).
  bool failed() const { return !failure_.empty(); }
  const std::string& failure() const { return failure_; }
  int levelsDone() const { return levelsDone_; }
  int levelsWanted() const { return options_.levels; }
  // The levels passed over, by number, each group with its cause
  // ("2, 5, 12, their maps refused"); empty when none was.
  std::string PassedOver() const;
  // Each check of what the game did that failed (logged as an error as it failed).
  const std::vector<std::string>& checksFailed() const { return checksFailed_; }
  // How the transcript shows real time, the one part that differs between two runs.
  static std::string RealTime(double seconds);
  // What the run exercised.
  const PlayCoverage& coverage() const { return *coverage_; }
  // With pictures, writes their page, ending with the coverage report.
  void WritePicturesPage(const std::string& coverageReport);
  // The pictures, when asked for.
  const PlayPictures* pictures() const { return pictures_.get(); }
  // An analytics line the game sent.
  void NoteAnalytics(const std::string& line);
  // The fixed rules of its choices, by the seed, the level number (from 1),
  // the tries of that level before this one and the falls of the run before.
  static bool RevivesFall(uint32_t seed, int32_t levelNumber, int32_t triesBefore, int32_t runFalls);
  // Each choice that may go either way tosses a coin of its own.
  enum class Rule : uint32_t { revive = 1, trial = 2 };
  static bool Coin(uint32_t seed, int32_t levelNumber, int32_t triesBefore, Rule rule);
  static bool TakesVideo(uint32_t seed, int32_t levelNumber);
  // Whether the turret's upgrade is taken: on every other level number, so the
  // turret as placed is sat in too.
  static bool TakesTurretUpgrade(uint32_t seed, int32_t levelNumber);
  static int32_t LastBossIndex();

 private:
  struct LevelRecord {
    int32_t index = 0;
    float startGameTime = 0;
    double startWallSeconds = 0;
    int32_t startCoins = 0;
    int32_t startGems = 0;
    int32_t kills = 0;
    int32_t spawns = 0;
    int32_t revives = 0;
    int32_t falls = 0;
    int32_t revivePayments = 0;  // coin gains of the revive popup, whatever the balance took
    bool resultShown = false;
    bool takesVideo = false;  // the result screen's video multiple is taken
    bool letsFall = false;    // the hero is left to fall: no touch while the run has fallen fewer than twice
    int32_t rewardShown = 0;  // coins the result screen offers, paid by its plain button
    int32_t coinsAtResult = 0;
    int64_t sceneCoinsAfterResult = 0;  // scene rewards asked for after the result showed
  };

  void BeginLevel(GameScene* scene, double wallSeconds);
  void EndLevel(double wallSeconds);
  // The trigger entered since the last frame, told and pictured.
  void Observe(GameScene* scene);
  // The popup whose close was tapped, noted once it has closed.
  void ObserveClosing();
  // A hit the hero took, as the game tells it.
  void NoteHit(const Entity* entity);
  void NoteSpawn(const Monster& monster);
  void NoteKill(const Monster& monster);
  // A balance changed, as the game tells it: each change told from the last.
  void NoteBalances();
  // A coin gain the game made, as GameManager tells it.
  void NoteCoinGain(const std::string& reason, int32_t asked);
  void NotePassedOver(const GameScene& scene, int32_t levelNumber);
  // A check of what the game did failed: logged, and counted for the run's end.
  void CheckFailed(const std::string& text);
  // Answers the popup on top, if any; true while one is open.
  bool AnswerPopup(GameScene* scene);
  // Revives or declines by the rule, once a popup.
  void AnswerFall(engine::Transform& popup);
  bool TakesTrial(GameScene& scene, const ShopData* weapon) const;
  bool UseSkill(GameScene* scene);
  // Taps a button by its object, once it has popped in; false while it cannot be tapped.
  bool TapButton(engine::Transform* popup, const char* buttonName);
  bool TapObject(engine::Transform* button);
  void Picture(const std::string& what);
  void Line(const std::string& text) const;
  static engine::Vector2 ScreenCentre();

  Options options_;
  std::FILE* out_;
  engine::Ref<GameScene> scene_;
  engine::Ref<BehaviorWorkflow::Trigger> trigger_;
  LevelRecord level_;
  bool inLevel_ = false;
  double wallSeconds_ = 0;  // the wall clock at this frame
  int levelsDone_ = 0;
  std::string failure_;  // why the run gave up; empty while it has not
  std::vector<std::string> checksFailed_;
  struct PassedOverLevel {
    int32_t number;
    std::string cause;  // "map refused", or why the level could not be built
  };
  std::vector<PassedOverLevel> passedOver_;
  std::unique_ptr<PlayPictures> pictures_;
  std::unique_ptr<PlayCoverage> coverage_;
  bool rulesStated_ = false;
  bool pausedOnce_ = false;  // the pause menu was looked at
  int32_t triedLevel_ = -1;  // the level index of the last try, and how many tries of it failed
  int32_t failedTries_ = 0;
  int32_t runFalls_ = 0;  // falls of the run so far
  int32_t lastBossIndex_ = -1;  // the campaign's last boss fight, where a run short of falls lets the hero fall
  ScriptedHomeVisit homeVisit_{[this](const std::string& text) { Line(text); }};
  int32_t coins_ = 0;  // the balances last told
  int32_t gems_ = 0;
  ScriptedFinger finger_;
  ScriptedAim aim_{finger_};
  float nextTapTime_ = 0;  // unscaled time before which no popup button is tapped
  engine::Ref<engine::GameObject> offerTaken_;  // the offer whose button was tapped
  engine::Ref<engine::GameObject> fallAnswered_;  // the revive popup answered
  engine::Ref<engine::GameObject> closing_;  // the popup whose close was tapped; its name, empty: none
  std::string closingName_;
};
