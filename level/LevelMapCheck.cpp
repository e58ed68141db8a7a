#include "level/LevelMapCheck.h"

#include <fmt/format.h>
#include <fmt/ranges.h>

#include <algorithm>
#include <cmath>

#include "combat/Bullet.h"
#include "combat/SplatDecalProjection.h"
#include "data/GameManager.h"
#include "data/TableText.h"
#include "data/tables/MonsterTemplate.h"
#include "data/tables/ObstacleTemplate.h"
#include "data/tables/StringTemplate.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateValidation.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/physics/Collider.h"
#include "engine/physics/Physics.h"
#include "level/workflow/AnimationObject.h"
#include "level/workflow/Battery.h"
#include "level/workflow/ComeHere.h"
#include "level/workflow/EnterMecha.h"
#include "level/workflow/KeyPoint.h"
#include "level/workflow/MonsterSpawn.h"
#include "level/workflow/MovementPlatform.h"
#include "level/workflow/ObstacleSpawn.h"
#include "level/workflow/PlayerSpeed.h"
#include "level/workflow/SpringBoard.h"
#include "level/workflow/SwitchTrigger.h"
#include "level/workflow/Talk.h"
#include "level/workflow/Task.h"
#include "level/workflow/Wait.h"

namespace {

// The reach within which the hero, as an agent, finds the mesh under a place.
constexpr float kWalkerReach = 2;
// The most monsters one spawn node may make, its split parts and theirs included.
constexpr size_t kMostMonstersOfOneSpawn = 1000;
// The longest one step of a script may hold its stage: a wait, a talk or a
// spawn's whole plan. A level plays in minutes; no step holds it for an hour.
constexpr double kLongestStepSeconds = 3600;
// Where shots start, above a place the hero stands at: the companion's gun
// and the camera behind it.
constexpr float kShotHeights[] = {1, 5};
// A shot that lands this near a place meets what stands there.
constexpr float kNearMiss = 0.5f;
const int32_t kShotMask = Bullet::HeroHitMask();

// Every node below the node, as its key point connected them.
void AddBelow(const BehaviorWorkflow::Node* node, std::vector<const BehaviorWorkflow::Node*>& below) {
  for (const engine::Ref<BehaviorWorkflow::Node>& sub : node->subNodes()) {
    if (!sub) continue;
    below.push_back(sub.Get());
    AddBelow(sub.Get(), below);
  }
}

// Whether the spawn plans any monster: a pool and an amount to make.
bool PlansSpawns(const BehaviorWorkflow::MonsterSpawn& spawn) {
  return !spawn.pool.empty() && spawn.amount != 0 && spawn.amount >= -1;
}

// The time the node counts down before it can end, its own steps summed; 0 for one that counts none.
double OwnSeconds(const BehaviorWorkflow::Node& node) {
  using namespace BehaviorWorkflow;
  if (const auto* n = dynamic_cast<const Wait*>(&node)) return n->waitingSeconds;
  if (const auto* n = dynamic_cast<const Talk*>(&node)) {
    double seconds = 0;
    for (const TalkInformation& line : n->informations) seconds += line.duration;
    return seconds;
  }
  if (const auto* n = dynamic_cast<const MonsterSpawn*>(&node); n && PlansSpawns(*n) && n->amount > 0)
    return n->delay + (n->amount - 1.0) * n->interval;
  return 0;
}

// Whether a shot from one of the places (at each height shots start from)
// toward the aim is one `meets` takes: it is given the ray's first hit within
// a bullet's range, or none, and whether the aim lies within that range.
template <typename Meets>
bool AnyShot(const std::vector<engine::Vector3>& places, const engine::Vector3& aim, Meets meets) {
  for (const engine::Vector3& place : places) {
    for (const float height : kShotHeights) {
      const engine::Vector3 from = place + engine::Vector3(0, height, 0);
      const engine::Vector3 toward = aim - from;
      const float length = glm::length(toward);
      if (!std::isfinite(length) || length <= 0) continue;  // no shot flies there
      // A bullet ends at its range: what lies beyond is out of reach however clear the sight.
      const float reach = std::min(length, Bullet::kRange);
      engine::RaycastHit hit;
      const bool hitSomething = engine::Physics::Raycast(engine::Ray(from, toward / length), hit, reach, kShotMask);
      if (meets(hitSomething ? &hit : nullptr, length <= reach)) return true;
    }
  }
  return false;
}

// Whether a shot from one of the places meets one of the bodies.
bool ShotMeets(const std::vector<engine::Vector3>& places, const std::vector<const engine::Collider*>& bodies) {
  // A miss meets nothing: the body is not where the bullets go.
  for (const engine::Collider* body : bodies)
    if (AnyShot(places, body->bounds().center, [&](const engine::RaycastHit* hit, bool) {
          return hit && std::find(bodies.begin(), bodies.end(), hit->collider) != bodies.end();
        }))
      return true;
  return false;
}

// Whether a shot from one of the places comes to the place unblocked, or
// lands near enough to it.
bool ShotComesTo(const std::vector<engine::Vector3>& places, const engine::Vector3& place) {
  // Nothing stands there yet: a shot that comes to the place unblocked meets what will.
  return AnyShot(places, place, [&](const engine::RaycastHit* hit, bool withinRange) {
    return hit ? glm::distance(hit->point, place) <= kNearMiss : withinRange;
  });
}

}  // namespace

LevelMapCheck::LevelMapCheck(const engine::Template& source, const engine::GameObject& map)
    : source_(source), path_(source.path()), map_(map) {
  for (const engine::TemplateIssue& issue : engine::ValidateTemplate(source))
    if (issue.level == engine::LogLevel::Error) Problem(fmt::format("a reference does not resolve: {}", issue.message));
  long long checkPoints = 0;
  for (const SplatDecalProjection* picture : map_.GetComponentsInChildren<SplatDecalProjection>(true))
    checkPoints += SplatDecalProjection::CheckPoints(picture->splatSize);
  if (checkPoints > SplatDecalProjection::kMostCheckPointsOfAMap)
    Problem(fmt::format("its pictures need {} check points in all, more than the {} a map may hold", checkPoints,
                        SplatDecalProjection::kMostCheckPointsOfAMap));
  Visit(map_.transform(), false);
  if (keyPoints_ == 0) Problem("it holds no key point");
  ReadStages();
  CheckEnds();
  CheckWalks();
  CheckSpawns();
  CheckShots();
  CheckWaits();
}

std::vector<std::string> LevelMapCheck::Problems(const engine::Template& source, const engine::GameObject& map) {
  return LevelMapCheck(source, map).problems_;
}

std::string LevelMapCheck::Refusal(std::string_view path, const engine::GameObject& map) {
  const auto source = engine::Resources::Load<engine::Template>(path);
  if (!source) return fmt::format("level map '{}': there is no such template", path);
  return fmt::format("{}", fmt::join(Problems(*source, map), "; "));
}

void LevelMapCheck::Visit(const engine::Transform* object, bool belowNode) {
  const BehaviorWorkflow::Node* node = object->gameObject()->GetComponent<BehaviorWorkflow::Node>();
  if (node) CheckNode(*node, belowNode);
  for (int i = 0; i < object->childCount(); ++i) Visit(object->GetChild(i), belowNode || node);
}

void LevelMapCheck::CheckNode(const BehaviorWorkflow::Node& node, bool belowNode) {
  using namespace BehaviorWorkflow;
  const std::string at = PathOf(node.transform());
  if (dynamic_cast<const KeyPoint*>(&node)) {
    ++keyPoints_;
    if (belowNode) Problem(at, "a key point hangs below a node");
    else stages_.push_back(&node);
    return;
  }
  for (const auto& interrupt : node.interrupts)
    if (!interrupt) Problem(at, "an interrupt names no node");
  if (const auto* n = dynamic_cast<const AnimationObject*>(&node)) {
    if (Require(at, static_cast<bool>(n->target), "target"))
      RequireController(at, *n->target->gameObject(), "target", {AnimationObject::kState, 0});
  } else if (const auto* n = dynamic_cast<const SwitchTrigger*>(&node)) {
    Require(at, static_cast<bool>(n->target), "target");
  } else if (const auto* n = dynamic_cast<const Battery*>(&node)) {
    Require(at, static_cast<bool>(n->target), "target");
    Require(at, static_cast<bool>(n->onEnterBattery), "onEnterBattery");
  } else if (const auto* n = dynamic_cast<const EnterMecha*>(&node)) {
    if (Require(at, static_cast<bool>(n->target), "target") && !n->target->transform()->Find("player"))
      Problem(at, "the mecha has no seat \"player\"");
  } else if (const auto* n = dynamic_cast<const MovementPlatform*>(&node)) {
    Require(at, static_cast<bool>(n->target), "target");
  } else if (const auto* n = dynamic_cast<const SpringBoard*>(&node)) {
    if (Require(at, static_cast<bool>(n->target), "target")) {
      if (!n->target->GetComponent<engine::Animator>())
        Problem(at, "the spring board has no animator");
      else
        RequireController(at, *n->target, "spring board", {SpringBoard::kBoardState, -1});
    }
  } else if (const auto* n = dynamic_cast<const MonsterSpawn*>(&node)) {
    for (const std::string& key : n->pool) {
      if (!MonsterTemplate::Tem(key)) Problem(at, fmt::format("the pool names no monster row '{}'", key));
      std::vector<std::string> chain;
      if (CheckMonster(at, key, chain) > kMostMonstersOfOneSpawn)
        Problem(at, fmt::format("monster row '{}' splits into more than {} monsters in all", key,
                                kMostMonstersOfOneSpawn));
    }
    if (n->upperLimit <= 0 && n->amount != 0 && !n->pool.empty())
      Problem(at, fmt::format("its upperLimit is {}, so it never spawns and never ends", n->upperLimit));
  } else if (const auto* n = dynamic_cast<const ObstacleSpawn*>(&node)) {
    if (!ObstacleTemplate::Tem(n->obstacleId)) Problem(at, fmt::format("no obstacle row '{}'", n->obstacleId));
  } else if (const auto* n = dynamic_cast<const Talk*>(&node)) {
    if (n->informations.empty()) Problem(at, "the talk has no line");
    for (const TalkInformation& line : n->informations) RequireText(at, line.stringID);
  } else if (const auto* n = dynamic_cast<const Task*>(&node)) {
    RequireText(at, n->stringID);
  }
}

size_t LevelMapCheck::CheckMonster(const std::string& at, const std::string& key, std::vector<std::string>& chain) {
  const RowRef<MonsterTemplate> row = MonsterTemplate::Tem(key);
  if (!row) return 0;  // a split part without a row is passed over
  if (const auto known = monstersOfRow_.find(key); known != monstersOfRow_.end()) return known->second;
  if (const auto from = std::find(chain.begin(), chain.end(), key); from != chain.end()) {
    std::string loop;
    for (auto it = from; it != chain.end(); ++it) loop += "'" + *it + "' > ";
    if (reportedRows_.insert("split " + key).second)
      Problem(at, fmt::format("monster row '{}' splits into itself: {}'{}'", key, loop, key));
    return 0;
  }
  chain.push_back(key);
  size_t made = 1;
  for (std::string_view part : TableText::ListItems(row->split))
    if (!part.empty()) made = std::min(made + CheckMonster(at, std::string(part), chain), kMostMonstersOfOneSpawn + 1);
  chain.pop_back();
  monstersOfRow_[key] = made;
  return made;
}

void LevelMapCheck::ReadStages() {
  using namespace BehaviorWorkflow;
  std::vector<const Node*> open;
  for (size_t index = 0; index < stages_.size(); ++index) {
    const Node* stage = stages_[index];
    open.assign({stage});
    while (!open.empty()) {
      const Node* node = open.back();
      open.pop_back();
      if (node != stage) nodes_.push_back(node);
      stageOf_[node] = stage->transform();
      stageIndexOf_[node] = index;
      if (dynamic_cast<const SpringBoard*>(node) || dynamic_cast<const MovementPlatform*>(node))
        carryingStages_.insert(stage->transform());
      if (dynamic_cast<const ComeHere*>(node)) walks_.push_back({node, stage->transform()});
      if (const auto* n = dynamic_cast<const BehaviorWorkflow::PlayerSpeed*>(node)) speeds_.push_back({n, index});
      // Pushed last first, so that the map's order is kept.
      const std::vector<engine::Ref<Node>>& subs = node->subNodes();
      for (auto sub = subs.rbegin(); sub != subs.rend(); ++sub) {
        if (!*sub) continue;
        parentOf_[sub->Get()] = node;
        open.push_back(sub->Get());
      }
    }
  }
  // Whether an interrupt can fire needs every node's place in the script.
  for (const Node* node : nodes_)
    for (const Node* at = node; at && !interruptible_.contains(node); at = Above(at))
      if (InterruptCanFire(*at)) interruptible_.insert(node);
}

const BehaviorWorkflow::Node* LevelMapCheck::Above(const BehaviorWorkflow::Node* node) const {
  const auto parent = parentOf_.find(node);
  if (parent == parentOf_.end() || std::find(stages_.begin(), stages_.end(), parent->second) != stages_.end())
    return nullptr;
  return parent->second;
}

bool LevelMapCheck::EndsOnItsOwn(const BehaviorWorkflow::Node& node) const {
  using namespace BehaviorWorkflow;
  if (dynamic_cast<const Task*>(&node)) return false;
  if (const auto* n = dynamic_cast<const MonsterSpawn*>(&node);
      n && PlansSpawns(*n) && (n->amount == -1 || n->upperLimit <= 0))
    return false;
  const double seconds = OwnSeconds(node);
  return std::isfinite(seconds) && seconds <= kLongestStepSeconds;
}

bool LevelMapCheck::InterruptCanFire(const BehaviorWorkflow::Node& node) const {
  // A named node fires by completing: on its own, while the node still
  // waits (not in a later stage, nor one that enters only once the node is done).
  const auto fires = [&](const BehaviorWorkflow::Node* named) {
    const auto stage = stageIndexOf_.find(named);
    return named && stage != stageIndexOf_.end() && stage->second <= stageIndexOf_.at(&node) &&
           EndsOnItsOwn(*named) && !EntersAfter(named, &node);
  };
  if (node.interrupts.empty()) return false;
  if (node.interruptType == BehaviorWorkflow::Node::InterruptType::any)
    return std::any_of(node.interrupts.begin(), node.interrupts.end(), [&](const auto& d) { return fires(d.Get()); });
  return std::all_of(node.interrupts.begin(), node.interrupts.end(), [&](const auto& d) { return fires(d.Get()); });
}

bool LevelMapCheck::EntersAfter(const BehaviorWorkflow::Node* node, const BehaviorWorkflow::Node* done) const {
  std::set<const BehaviorWorkflow::Node*> seen;
  std::vector<const BehaviorWorkflow::Node*> open{node};
  while (!open.empty()) {
    const BehaviorWorkflow::Node* at = open.back();
    open.pop_back();
    if (!seen.insert(at).second) continue;
    // With a pre-dependency it enters once every node below that is final;
    // without one, once the node above it has completed.
    std::vector<const BehaviorWorkflow::Node*> before;
    if (const BehaviorWorkflow::Node* pre = at->preDependency.Get()) AddBelow(pre, before);
    else if (const BehaviorWorkflow::Node* above = Above(at)) before.push_back(above);
    for (const BehaviorWorkflow::Node* step : before) {
      if (step == done) return true;
      open.push_back(step);
    }
  }
  return false;
}

void LevelMapCheck::CheckWalks() {
  // The hero starts each stage at its place; a node that carries it
  // elsewhere leaves the walks of that stage to the play.
  for (const Walk& walk : walks_) {
    if (carryingStages_.contains(walk.stage)) continue;
    const std::string at = PathOf(walk.node->transform());
    const engine::Vector3 target = walk.node->transform()->position();
    const engine::NavMeshPathStatus status = engine::NavMesh::CalculatePath(walk.stage->position(), target,
                                                                            kWalkerReach, engine::NavMesh::AllAreas);
    if (status == engine::NavMeshPathStatus::PathInvalid) {
      Problem(at, fmt::format("it or its stage '{}' stands off the navigation mesh", PathOf(walk.stage)));
      continue;
    }
    if (status == engine::NavMeshPathStatus::PathPartial) {
      Problem(at, fmt::format("no walk on the navigation mesh leads to it from its stage '{}'", PathOf(walk.stage)));
      continue;
    }
    // The walk is at least the straight way there, at the slowest speed the stage sets.
    if (const BehaviorWorkflow::PlayerSpeed* slowest = SlowestSpeed(stageIndexOf_.at(walk.node))) {
      const double metres = glm::distance(walk.stage->position(), target);
      if (metres / slowest->speed > kLongestStepSeconds)
        Problem(at, fmt::format("the walk to it from its stage '{}' is at least {:.1f} m, which at the speed of {:g} "
                                "that '{}' sets takes more than the {:g} s one step of a level may hold it",
                                PathOf(walk.stage), metres, slowest->speed, PathOf(slowest->transform()),
                                kLongestStepSeconds));
    }
    // One that is no terminus lets go only once the hero, on the mesh, is near it.
    const auto& come = static_cast<const BehaviorWorkflow::ComeHere&>(*walk.node);
    engine::NavMeshHit hit;
    if (!come.isTerminus && engine::NavMesh::SamplePosition(target, hit, kWalkerReach, engine::NavMesh::AllAreas) &&
        glm::distance(hit.position, target) >= BehaviorWorkflow::ComeHere::kPassingDistance)
      Problem(at, fmt::format("the hero, on the navigation mesh, never comes within {:g} m of it (it stands {:.2f} m "
                              "off the mesh), so it never lets go",
                              BehaviorWorkflow::ComeHere::kPassingDistance, glm::distance(hit.position, target)));
  }
}

const BehaviorWorkflow::PlayerSpeed* LevelMapCheck::SlowestSpeed(size_t stage) const {
  // A stage without its own keeps the speed the stages before it set last.
  for (size_t from = stage + 1; from-- > 0;) {
    const BehaviorWorkflow::PlayerSpeed* slowest = nullptr;
    for (const auto& [node, index] : speeds_)
      if (index == from && std::isfinite(node->speed) && node->speed > 0 && (!slowest || node->speed < slowest->speed))
        slowest = node;
    if (slowest) return slowest;
  }
  return nullptr;
}

void LevelMapCheck::CheckSpawns() {
  for (const BehaviorWorkflow::Node* node : nodes_) {
    const auto* spawn = dynamic_cast<const BehaviorWorkflow::MonsterSpawn*>(node);
    // An interrupt that clears the spawn takes its monsters with it.
    if (!spawn || !PlansSpawns(*spawn) || interruptible_.contains(node)) continue;
    const engine::Transform* stage = stageOf_.at(node);
    if (carryingStages_.contains(stage)) continue;  // the hero is where it is carried
    const engine::Vector3 place = node->transform()->position();
    engine::NavMeshHit hit;
    // Off the mesh it spawns nothing, and its stage goes on.
    if (!engine::NavMesh::SamplePosition(place, hit, BehaviorWorkflow::MonsterSpawn::kOnMeshReach,
                                         engine::NavMesh::AllAreas))
      continue;
    if (engine::NavMesh::CalculatePath(place, stage->position(), kWalkerReach, engine::NavMesh::AllAreas) ==
        engine::NavMeshPathStatus::PathComplete)
      continue;
    if (ShotComesTo(HeroPlaces({stage}, node), place)) continue;
    Problem(PathOf(node->transform()),
            fmt::format("its monsters can neither walk on the navigation mesh to its stage '{}' nor be shot from where "
                        "the hero stands there before it ends ({:g} m at most)",
                        PathOf(stage), Bullet::kRange));
  }
}

void LevelMapCheck::CheckEnds() {
  for (const BehaviorWorkflow::Node* node : nodes_) CheckEnds(*node);
}

void LevelMapCheck::CheckEnds(const BehaviorWorkflow::Node& node) {
  using namespace BehaviorWorkflow;
  const std::string at = PathOf(node.transform());
  if (const auto* n = dynamic_cast<const Wait*>(&node)) {
    if (CheckFinite(at, "waitingSeconds", n->waitingSeconds))
      CheckTime(at, node, "its waitingSeconds is", n->waitingSeconds);
  } else if (const auto* n = dynamic_cast<const Talk*>(&node)) {
    double seconds = 0;
    bool finite = true;
    for (size_t i = 0; i < n->informations.size(); ++i) {
      const float duration = n->informations[i].duration;
      finite = CheckFinite(at, fmt::format("line {}'s duration", i + 1), duration) && finite;
      seconds += duration;
    }
    if (finite) CheckTime(at, node, "its lines' durations come to", seconds);
  } else if (dynamic_cast<const Task*>(&node)) {
    if (!interruptible_.contains(&node))
      Problem(at, "its interrupts name no node that can end while it waits, so the task never ends");
  } else if (const auto* n = dynamic_cast<const PlayerSpeed*>(&node)) {
    if (!std::isfinite(n->speed) || n->speed <= 0)
      Problem(at, fmt::format("its speed is {}, at which the hero never walks on", n->speed));
  } else if (const auto* n = dynamic_cast<const MonsterSpawn*>(&node)) {
    if (!PlansSpawns(*n)) return;
    // Both are checked, so each bad one is said.
    const bool delayFinite = CheckFinite(at, "delay", n->delay);
    const bool finite = CheckFinite(at, "interval", n->interval) && delayFinite;
    if (interruptible_.contains(&node)) return;
    if (n->amount == -1) {
      Problem(at, "its amount is -1, so it spawns without end, and no interrupt clears it");
      return;
    }
    size_t most = 0;
    for (const std::string& key : n->pool) {
      std::vector<std::string> chain;
      most = std::max(most, CheckMonster(at, key, chain));
    }
    // A row past the bound on its own was refused already.
    if (most <= kMostMonstersOfOneSpawn &&
        static_cast<double>(n->amount) * static_cast<double>(most) > kMostMonstersOfOneSpawn)
      Problem(at, fmt::format("its amount of {} spawns makes more than {} monsters in all", n->amount,
                              kMostMonstersOfOneSpawn));
    else if (finite)
      CheckTime(at, node, fmt::format("its delay and interval over its amount of {} spawns come to", n->amount),
                n->delay + (n->amount - 1.0) * n->interval);
  }
}

bool LevelMapCheck::CheckFinite(const std::string& at, std::string_view field, float seconds) {
  if (!std::isfinite(seconds)) Problem(at, fmt::format("its {} is {} s, which is no finite time", field, seconds));
  return std::isfinite(seconds);
}

void LevelMapCheck::CheckTime(const std::string& at, const BehaviorWorkflow::Node& node, std::string_view what,
                              double seconds) {
  if (seconds > kLongestStepSeconds && !interruptible_.contains(&node))
    Problem(at, fmt::format("{} {:g} s, more than the {:g} s one step of a level may hold it, and no interrupt cuts "
                            "it short",
                            what, seconds, kLongestStepSeconds));
}

void LevelMapCheck::CheckShots() {
  using namespace BehaviorWorkflow;
  std::vector<const engine::Transform*> everyStage;
  for (const Node* stage : stages_) everyStage.push_back(stage->transform());
  for (const Node* node : nodes_) {
    const engine::Transform* stage = stageOf_.at(node);
    if (carryingStages_.contains(stage)) continue;  // the hero shoots from where it is carried
    const std::string at = PathOf(node->transform());
    if (const auto* n = dynamic_cast<const SwitchTrigger*>(node); n && n->target) {
      // A switch takes a hit only on a collider of its own the bullets meet,
      // once its node has woken it, and from where the hero stands before the node ends.
      std::vector<const engine::Collider*> bodies;
      for (const engine::Collider* body : n->target->gameObject()->GetComponentsInChildren<engine::Collider>())
        if (Bullet::Meets(*body, kShotMask)) bodies.push_back(body);
      if (bodies.empty())
        Problem(at, fmt::format("its target '{}' carries no collider the hero's bullets meet (they pass triggers and "
                                "layers {} and {})",
                                PathOf(n->target->transform()), GameManager::Layer_Player, GameManager::Layer_Bomb));
      else if (!ShotMeets(HeroPlaces({stage}, node), bodies))
        Problem(at, fmt::format("no shot from where the hero stands in its stage '{}' before it ends reaches its "
                                "target '{}' ({:g} m at most)",
                                PathOf(stage), PathOf(n->target->transform()), Bullet::kRange));
    } else if (dynamic_cast<const ObstacleSpawn*>(node) && !interruptible_.contains(node)) {
      // Obstacles stand from the level's start: a shot from any stage may break them.
      if (!ShotComesTo(HeroPlaces(everyStage, nullptr), node->transform()->position()))
        Problem(at, fmt::format("no shot from where the hero stands in any stage reaches the place its obstacles "
                                "stand ({:g} m at most)",
                                Bullet::kRange));
    }
  }
}

std::vector<engine::Vector3> LevelMapCheck::HeroPlaces(const std::vector<const engine::Transform*>& stages,
                                                       const BehaviorWorkflow::Node* before) const {
  std::vector<engine::Vector3> places;
  for (const engine::Transform* stage : stages) places.push_back(stage->position());
  for (const Walk& walk : walks_)
    if (std::find(stages.begin(), stages.end(), walk.stage) != stages.end() &&
        !(before && EntersAfter(walk.node, before)))
      places.push_back(walk.node->transform()->position());
  return places;
}

std::vector<const BehaviorWorkflow::Node*> LevelMapCheck::WaitsOf(const BehaviorWorkflow::Node* node) const {
  using namespace BehaviorWorkflow;
  std::vector<const Node*> waits;
  if (interruptible_.contains(node)) return waits;  // it may be cleared without its wait
  const auto stage = std::find(stages_.begin(), stages_.end(), node);
  if (stage != stages_.end()) {
    // A stage ends when everything below it is final, and starts after the one before it.
    AddBelow(node, waits);
    if (stage != stages_.begin()) waits.push_back(*(stage - 1));
    return waits;
  }
  const auto parent = parentOf_.find(node);
  if (parent == parentOf_.end()) return waits;
  // It enters once every node below its pre-dependency is final.
  if (const Node* pre = node->preDependency.Get()) AddBelow(pre, waits);
  // Without one it enters when its parent ends; a stage's own nodes when the stage starts.
  const Node* above = parent->second;
  if (std::find(stages_.begin(), stages_.end(), above) == stages_.end()) {
    if (!node->preDependency) waits.push_back(above);
  } else if (const auto own = std::find(stages_.begin(), stages_.end(), above); own != stages_.begin()) {
    waits.push_back(*(own - 1));
  }
  return waits;
}

void LevelMapCheck::CheckWaits() {
  // Only a pre-dependency can close a loop: every other wait points up the tree or back a stage.
  std::vector<const BehaviorWorkflow::Node*> loop;
  for (const BehaviorWorkflow::Node* node : nodes_) {
    if (!node->preDependency) continue;
    if (!FollowWaits(node, loop)) {
      std::string through;
      for (const BehaviorWorkflow::Node* step : loop) through += "'" + PathOf(step->transform()) + "' > ";
      Problem(PathOf(node->transform()),
              fmt::format("it waits on itself through its pre-dependency: {}'{}'", through, PathOf(node->transform())));
      return;  // one loop is enough to refuse the map
    }
  }
}

bool LevelMapCheck::FollowWaits(const BehaviorWorkflow::Node* origin, std::vector<const BehaviorWorkflow::Node*>& loop) {
  std::set<const BehaviorWorkflow::Node*> seen;
  std::vector<std::pair<const BehaviorWorkflow::Node*, std::vector<const BehaviorWorkflow::Node*>>> open;
  open.push_back({origin, {}});
  while (!open.empty()) {
    auto [at, trail] = std::move(open.back());
    open.pop_back();
    trail.push_back(at);
    for (const BehaviorWorkflow::Node* next : WaitsOf(at)) {
      if (next == origin) {
        loop = trail;
        return false;
      }
      if (seen.insert(next).second) open.push_back({next, trail});
    }
  }
  return true;
}

bool LevelMapCheck::Require(const std::string& at, bool set, std::string_view field) {
  if (!set) Problem(at, fmt::format("its {} is not set", field));
  return set;
}

void LevelMapCheck::RequireText(const std::string& at, const std::string& key) {
  if (!StringTemplate::Tem(key)) Problem(at, fmt::format("no text '{}'", key));
}

// A node that plays a state its animator's controller lacks, or one that did
// not load, would wait for it for ever, or play nothing.
void LevelMapCheck::RequireController(const std::string& at, const engine::GameObject& object, std::string_view whose,
                                      PlayedState played) {
  const engine::Animator* animator = object.GetComponent<engine::Animator>();
  if (!animator) return;
  if (const auto& controller = animator->runtimeAnimatorController()) {
    const int32_t hash = engine::Animator::StringToHash(played.name);
    for (size_t layer = 0; layer < controller->layers.size(); ++layer)
      if (played.layer < 0 || static_cast<size_t>(played.layer) == layer)
        for (const engine::AnimatorState& state : controller->layers[layer].states)
          if (state.nameHash == hash) return;
    // A controller of the object's own template is not named in the map.
    const std::string written = WrittenController(object);
    Problem(at, fmt::format("its {} '{}' has an animator whose controller{} has no state '{}'{}", whose, object.name(),
                            written.empty() ? "" : " '" + written + "'", played.name,
                            played.layer < 0 ? "" : fmt::format(" on layer {}", played.layer)));
    return;
  }
  const std::string written = WrittenController(object);
  if (written.empty())
    Problem(at, fmt::format("its {} '{}' has an animator without a controller", whose, object.name()));
  else
    Problem(at, fmt::format("its {} '{}' has an animator whose controller '{}' does not load", whose, object.name(),
                            written));
}

// The path the map wrote is all that is left of a controller that did not load.
std::string LevelMapCheck::WrittenController(const engine::GameObject& object) const {
  std::string written;
  const std::vector<engine::TemplateNode>& nodes = source_.nodes();
  const int found =
      engine::FindTemplateNode(nodes, 0, object.transform() == map_.transform() ? "" : PathOf(object.transform()));
  if (found >= 0)
    for (const engine::TemplateComponent& component : nodes[static_cast<size_t>(found)].components)
      if (component.type->IsA("Animator"))
        for (const engine::TemplateFieldSet& fields : component.fieldSets)
          if (const auto value = fields.values.find("controller");
              value != fields.values.end() && value->is_string())
            written = value->get<std::string>();
  return written;
}

std::string LevelMapCheck::PathOf(const engine::Transform* object) const {
  if (object == map_.transform()) return "(the map's root)";
  std::string path;
  for (; object && object != map_.transform(); object = object->parent()) {
    // An unnamed object is named by its place among its siblings.
    std::string name = object->gameObject()->name();
    if (name.empty() && object->parent()) name = fmt::format("#{}", object->GetSiblingIndex());
    path = path.empty() ? name : name + "/" + path;
  }
  return path;
}

void LevelMapCheck::Problem(const std::string& at, std::string_view what) {
  problems_.push_back(fmt::format("level map '{}', node '{}': {}", path_, at, what));
}

void LevelMapCheck::Problem(std::string_view what) {
  problems_.push_back(fmt::format("level map '{}': {}", path_, what));
}
