#pragma once
// How the scripted player aims in a level, as a person would with one
// finger: it takes the most needed target it can see (on the screen and not
// hidden behind the level's walls and ground), nearest the hero first, and
// drags so that the crosshair closes on it at a rate per second, whatever
// the frame rate. With nothing it needs in sight for a while it lifts the
// finger, so the view swings back, then sweeps the view to one side and, the
// next time, to the other; aiming only at props, it glances round the same
// way now and then for what the level needs.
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

  explicit ScriptedAim(ScriptedFinger& finger) : finger_(finger) {}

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
  // is needed (lower: more).
  static Entity* NearestVisibleTarget(const engine::Camera& camera, const Player& hero, int& urgency);

 private:
  void Lift(float now);

  ScriptedFinger& finger_;
  engine::Ref<Entity> target_;
  Look look_ = Look::aiming;
  float lastSeen_ = 0;   // game time a target was last in sight
  float lookSince_ = 0;  // game time the lift, the sweep or the aiming at props only began
  bool sweepRight_ = false;
};
