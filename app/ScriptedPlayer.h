#pragma once
// Plays the game as a person would, with one finger fed through the input
// layer: from the home screen's first touch it holds the finger and drags
// the camera so that the crosshair sits on the nearest monster or prop, uses
// the skill when it is full, takes the turrets and mechas it is offered,
// revives once a level, takes the result screen's plain reward and goes on;
// between levels it lets ScriptedHomeVisit go through the home screen and
// the shop.
// It writes a transcript a person can follow and, when asked, a picture of
// the main camera's view at each trigger and each result.
//
// It decides before each frame from what the scene shows, so the same seed
// and frame time give the same play.
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <set>
#include <string>

#include "app/ScriptedHomeVisit.h"
#include "engine/core/Math.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/core/Transform.h"

class Entity;
class GameScene;
class PopupPanel;
namespace BehaviorWorkflow {
class Trigger;
}

class ScriptedPlayer {
 public:
  // Game time a level may take from its scene's start to leaving its result.
  static constexpr float kLevelSeconds = 600;

  struct Options {
    int levels = 0;                  // levels to finish; 0: one of each level row
    std::filesystem::path pictures;  // none: no pictures
  };

  ScriptedPlayer(Options options, std::FILE* out);
  ~ScriptedPlayer();
  ScriptedPlayer(const ScriptedPlayer&) = delete;
  ScriptedPlayer& operator=(const ScriptedPlayer&) = delete;

  // Feeds this frame's input; run before each engine step.
  void Frame(double wallSeconds);
  // Every level asked for has reached its result and been left.
  bool finished() const { return options_.levels > 0 && levelsDone_ >= options_.levels; }
  // A level took longer than kLevelSeconds (logged as an error).
  bool failed() const { return failed_; }
  int levelsDone() const { return levelsDone_; }
  int levelsWanted() const { return options_.levels; }
  // How the transcript shows real time, the one part that differs between two runs.
  static std::string RealTime(double seconds);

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
    bool resultShown = false;
    int32_t rewardShown = 0;  // coins the result screen offers, paid by its plain button
    int32_t coinsAtResult = 0;
  };

  void BeginLevel(GameScene* scene, double wallSeconds);
  void EndLevel(double wallSeconds);
  // Transcript lines for what changed since the last frame.
  void Observe(GameScene* scene);
  void ObserveEntities();
  void NoteKill(const Entity& monster);
  void ObserveBalances();
  // Answers the popup on top, if any; true while one is open.
  bool AnswerPopup(GameScene* scene);
  bool UseSkill(GameScene* scene);
  void Aim(GameScene* scene);
  // The most needed target, nearest first; with inView only those ahead of the camera.
  Entity* NearestTarget(bool inView) const;

  void PressFinger(const engine::Vector2& point);
  void ReleaseFinger();
  // Taps a button by its object, once it has popped in; false while it cannot be tapped.
  bool TapButton(engine::Transform* popup, const char* buttonName);
  void Picture(const std::string& what);
  void Line(const std::string& text) const;
  static engine::Vector2 ScreenCentre();
  static uint64_t Key(const Entity& entity);

  Options options_;
  std::FILE* out_;
  engine::Ref<GameScene> scene_;
  engine::Ref<BehaviorWorkflow::Trigger> trigger_;
  // Entities already noted and monsters noted as killed, by handle: a new
  // entity may take the address of one that is gone, never its handle.
  std::set<uint64_t> seen_;
  std::set<uint64_t> killed_;
  LevelRecord level_;
  bool inLevel_ = false;
  int levelsDone_ = 0;
  bool failed_ = false;
  int pictureCount_ = 0;
  ScriptedHomeVisit homeVisit_{[this](const std::string& text) { Line(text); }};
  int32_t coins_ = 0;
  int32_t gems_ = 0;
  bool fingerDown_ = false;
  engine::Vector2 finger_{0, 0};
  float nextTapTime_ = 0;  // unscaled time before which no popup button is tapped
  engine::Ref<engine::GameObject> offerTaken_;  // the offer whose button was tapped
};
