#pragma once
// What a played run exercised of the data set: for each kind (monster kinds,
// props and map elements, turrets and the mecha, weapons primary and
// secondary, skills, level-script node kinds, screens and popups, the result
// outcomes, analytics event names) how many times it acted, and the kinds
// that never did. The kinds are read from the data set and the game itself
// (table rows, templates, registered classes, the names of the events the
// game sends), so a new kind cannot go unplayed unseen. Each act is counted
// from the game's own event of it (a shot, a blast, a break, a throw, a
// kill, a boarding, damage dealt, a reward paid, a revive, a failed level),
// and a map element by the template it was made from, never from a state
// that may hold from the start.
#include <cstdint>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <vector>

#include "engine/core/Ref.h"

class Entity;
class ShopData;
namespace engine {
class GameObject;
class Scene;
enum class LoadSceneMode;
}
namespace BehaviorWorkflow {
class Node;
}

class PlayCoverage {
 public:
  PlayCoverage();
  ~PlayCoverage();
  PlayCoverage(const PlayCoverage&) = delete;
  PlayCoverage& operator=(const PlayCoverage&) = delete;

  // Counts one act of a kind of a group; kinds outside the data set are
  // counted too, and shown.
  void Count(const std::string& group, const std::string& kind, int32_t times = 1);
  // Looks at the scene once a frame: entities, nodes, popups.
  void Frame();
  // One line per group, then the line "not exercised: ..." ("none" when empty).
  void Print(std::FILE* out) const;
  std::vector<std::string> NotExercised() const;
  int32_t KindsExercised() const;
  int32_t Total(const std::string& group, const std::string& kind) const;
  // Shots fired with this weapon so far (for a skill, casts).
  int32_t Played(const ShopData& weapon) const;

  // The analytics line the desktop library wrote (a JSON object).
  void NoteAnalytics(const std::string& line);

 private:
  void ObserveEntity(Entity& entity);
  // Counts an entity's act once, under the kind given or else its map element's.
  void CountOnce(const char* group, const Entity& entity, const char* kind = nullptr);
  void ObservePopups();
  // Every scene loaded, each level's scene among them however it was made
  // (a try, a return from the shop), is watched from its first frame.
  void WatchScene(const engine::Scene& scene, engine::LoadSceneMode mode);
  // The map element kind of the template an object is part of; empty when none.
  std::string MapElementKind(const engine::GameObject* object) const;

  // group -> kind -> count; every kind of the data set is present from the start.
  std::map<std::string, std::map<std::string, int32_t>> counts_;
  std::map<std::string, std::string> mapElementKinds_;  // template path -> kind
  std::set<engine::Handle> acted_;  // the entities whose act was counted, over the run
  struct WatchedNode {
    engine::Ref<BehaviorWorkflow::Node> node;
    std::string kind;
    bool entered = false;
  };
  std::vector<WatchedNode> nodes_;
  std::set<engine::Handle> popupsSeen_;  // over the run
  bool popupsChanged_ = true;
};
