#pragma once
// The checks a level map passes before it is played, run on the map as
// built and before its script sets up: it holds a key point, no key point
// hangs below a node, every reference it writes resolves (objects of the map,
// monster, obstacle and text rows), and every node kind has the targets it
// cannot do without (an animator to play with a controller that loaded and
// holds the state the node plays).
// Nor may the level be one that can never be won: every monster it spawns
// (and splits into) can be killed and splits into a bounded number of
// others, not into itself; every spawn may keep a monster alive and makes a
// bounded number of monsters; an endless spawn, and a task, is one an
// interrupt can clear; every time a node counts down is finite and, unless
// an interrupt can cut it short, within the longest step a script may take
// (an interrupt counts only where its node can complete while it waits);
// the hero's speed lets it walk, each walk within that step; a walk leads
// from each stage to its walk targets, and to within passing reach of one
// that lets the hero walk on; a bullet from where the hero stands (before
// the switch's node ends, for a switch) meets a collider of each switch the
// script waits on, and comes unblocked to where each obstacle stands; the
// monsters of each spawn can walk to its stage or be shot from it, as a
// switch is; and no node waits, through its pre-dependency, on itself.
// What the game gives up on its own is not refused: a spawn point off the
// navigation mesh spawns nothing and lets its stage go on.
// The navigation mesh must be the map's own, built when it was made.
#include <map>
#include <set>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Math.h"

namespace engine {
class GameObject;
class Template;
class Transform;
}  // namespace engine
namespace BehaviorWorkflow {
class Node;
class PlayerSpeed;
}

class LevelMapCheck {
 public:
  // One line per problem, each naming the map and the node (by its path
  // below the map); empty when the map may be played. `map` is an instance
  // of `source`.
  static std::vector<std::string> Problems(const engine::Template& source, const engine::GameObject& map);
  // Why the instance of the template at `path` is not played: its problems,
  // one after another; empty when it may be played.
  static std::string Refusal(std::string_view path, const engine::GameObject& map);

 private:
  LevelMapCheck(const engine::Template& source, const engine::GameObject& map);
  struct Walk {
    const BehaviorWorkflow::Node* node;
    const engine::Transform* stage;
  };
  void Visit(const engine::Transform* object, bool belowNode);
  void CheckNode(const BehaviorWorkflow::Node& node, bool belowNode);
  // The monsters one spawn of the row makes in all, itself and its split
  // parts included, saturated past the bound; `chain` holds the rows being
  // split, to find a row that splits into itself.
  size_t CheckMonster(const std::string& at, const std::string& key, std::vector<std::string>& chain);
  // Each stage's tree as its key point connected it, and what interrupts can clear.
  void ReadStages();
  // The node above, none for one right below its stage.
  const BehaviorWorkflow::Node* Above(const BehaviorWorkflow::Node* node) const;
  // Whether the node completes by itself in the longest step a script may
  // take: a task never does, nor an endless spawn, nor too long a time.
  bool EndsOnItsOwn(const BehaviorWorkflow::Node& node) const;
  // Whether the node's interrupts can clear it: their nodes can complete while it waits.
  bool InterruptCanFire(const BehaviorWorkflow::Node& node) const;
  // Whether the node enters only once `done` is final: below it, or through
  // pre-dependencies on what is.
  bool EntersAfter(const BehaviorWorkflow::Node* node, const BehaviorWorkflow::Node* done) const;
  // The slowest speed a PlayerSpeed of the stage sets, or of the last stage
  // before it with one; none when no stage up to it sets one.
  const BehaviorWorkflow::PlayerSpeed* SlowestSpeed(size_t stage) const;
  void CheckWalks();
  // Whether the monsters of each spawn the script waits on can come to the
  // hero or be shot where they are made.
  void CheckSpawns();
  // The times and counts of nodes the script must see end.
  void CheckEnds();
  void CheckEnds(const BehaviorWorkflow::Node& node);
  // False, with a problem, when the time is not finite.
  bool CheckFinite(const std::string& at, std::string_view field, float seconds);
  // A problem when the time, said as `what`, is longer than a step may be and no interrupt can cut it short.
  void CheckTime(const std::string& at, const BehaviorWorkflow::Node& node, std::string_view what, double seconds);
  void CheckShots();
  // The places the hero stands at in the stages: each stage's place and the
  // places its walks lead to, but for walks that enter only once `before` is done.
  std::vector<engine::Vector3> HeroPlaces(const std::vector<const engine::Transform*>& stages,
                                          const BehaviorWorkflow::Node* before) const;
  void CheckWaits();
  // False when the node waits, through what it waits on, on itself; `loop`
  // then holds the nodes from it round to itself.
  bool FollowWaits(const BehaviorWorkflow::Node* origin, std::vector<const BehaviorWorkflow::Node*>& loop);
  // What the node cannot end before.
  std::vector<const BehaviorWorkflow::Node*> WaitsOf(const BehaviorWorkflow::Node* node) const;
  // A state a node plays by name: on that layer, or on any (-1).
  struct PlayedState {
    const char* name;
    int layer;
  };
  // A problem unless the object's animator has a controller that loaded and holds the state the node plays.
  void RequireController(const std::string& at, const engine::GameObject& object, std::string_view whose,
                         PlayedState played);
  // The controller the map wrote for the object's animator, or empty.
  std::string WrittenController(const engine::GameObject& object) const;
  // False, with a problem, when the field is not set.
  bool Require(const std::string& at, bool set, std::string_view field);
  void RequireText(const std::string& at, const std::string& key);
  std::string PathOf(const engine::Transform* object) const;
  void Problem(const std::string& at, std::string_view what);
  void Problem(std::string_view what);

  const engine::Template& source_;
  std::string path_;
  const engine::GameObject& map_;
  int keyPoints_ = 0;
  std::vector<std::string> problems_;
  // The stages in creation order, the nodes below them and each one's parent node.
  std::vector<const BehaviorWorkflow::Node*> stages_;
  std::vector<const BehaviorWorkflow::Node*> nodes_;
  std::map<const BehaviorWorkflow::Node*, const BehaviorWorkflow::Node*> parentOf_;
  // Nodes that may be cleared before their wait ends: they or a node above hold interrupts that can fire.
  std::set<const BehaviorWorkflow::Node*> interruptible_;
  std::set<const engine::Transform*> carryingStages_;  // a node there carries the hero off the walk
  std::vector<Walk> walks_;
  std::map<const BehaviorWorkflow::Node*, const engine::Transform*> stageOf_;
  std::map<const BehaviorWorkflow::Node*, size_t> stageIndexOf_;
  std::vector<std::pair<const BehaviorWorkflow::PlayerSpeed*, size_t>> speeds_;  // each with its stage's index
  std::map<std::string, size_t> monstersOfRow_;
  std::set<std::string> reportedRows_;
};
