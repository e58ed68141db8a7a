#pragma once
// How the scripted player aims in a level, as a person would with one
// finger: it takes the most needed target it can see (on the screen and not
// hidden behind the level's walls and ground), nearest the hero first, and
// drags so that the crosshair closes on it at a rate per second, whatever
// the frame rate. With nothing it needs in sight for a while it lifts the
// finger, so the view swings back, then sweeps the view to one side and, the
// next time, to the other; aiming only at props, it glances round the same
// way now and then for what the level needs. A target that the hero's shots
// have not reached for a few seconds of aiming, while they landed elsewhere
// (a view that cannot turn far enough, a wall before the gun), is given up
// for a while for one they can reach.
#include <array>
#include <optional>

#include "engine/core/Math.h"
#include "engine/core/Ref.h"

class Entity;
class GameScene;
class Player;
class ScriptedFinger;
namespace engine {
class Camera;
}

class ScriptedAim {
 public:
  // Aiming at what it sees; or, with nothing in sight, the finger lifted
  // while the view swings back, or a sweep to one side.
  enum class Look { aiming, lifted, sweeping };

  explicit ScriptedAim(ScriptedFinger& finger);
  ~ScriptedAim();
  ScriptedAim(const ScriptedAim&) = delete;
  ScriptedAim& operator=(const ScriptedAim&) = delete;

  // A level starts: nothing seen yet.
  void BeginLevel();
  // This frame's look and drag, before the engine's step.
  void Frame(GameScene& scene);

  Look look() const { return look_; }
  // What it aimed at this frame; none while it sees nothing it needs.
  Entity* target() const;

  // What a person could see: on the screen, and no level geometry (a
  // collider of no entity) between the camera and it.
  static bool Sees(const engine::Camera& camera, const Entity& entity);
  // The screen's rect round what a shot can hit of it (x0, y0, x1, y1 in
  // pixels); none without a collider or with a part behind the camera.
  static std::optional<engine::Vector4> ScreenBox(const engine::Camera& camera, const Entity& entity);
  // Whether a person could make it out: seen, and the box of what a shot
  // can hit wholly on the screen and at least `share` of its height tall.
  static bool MakesOut(const engine::Camera& camera, const Entity& entity, float share);
  // The most needed target in sight, nearest the hero first, and how much it
  // is needed (lower: more); none of those given up.
  static Entity* NearestVisibleTarget(const engine::Camera& camera, const Player& hero, int& urgency,
                                      const std::array<engine::Ref<Entity>, 4>& givenUp = {});

 private:
  void Lift(float now);
  // Where a shot of the hero's side landed, and what it struck there.
  void NoteShot(const Entity* struck);
  // Gives the target up once the hero's shots have missed it for a few seconds of aiming.
  // True when it gave the target up.
  bool JudgeReach(Entity* target, float now);

  ScriptedFinger& finger_;
  engine::Ref<Entity> target_;
  Look look_ = Look::aiming;
  float lastSeen_ = 0;   // game time a target was last in sight
  float lookSince_ = 0;  // game time the lift, the sweep or the aiming at props only began
  bool sweepRight_ = false;
  // The target whose reach is judged: since when, and whether a shot reached
  // it or landed elsewhere since then.
  engine::Ref<Entity> judged_;
  float judgedSince_ = 0;
  bool reached_ = false;
  bool missed_ = false;
  // Targets given up, each until its time comes round again.
  std::array<engine::Ref<Entity>, 4> givenUp_;
  std::array<float, 4> givenUpUntil_{};
};
