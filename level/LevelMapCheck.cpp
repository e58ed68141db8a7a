#include "level/LevelMapCheck.h"

#include <fmt/format.h>

#include "data/tables/MonsterTemplate.h"
#include "data/tables/ObstacleTemplate.h"
#include "data/tables/StringTemplate.h"
#include "engine/anim/Animator.h"
#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateValidation.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"
#include "engine/nav/NavMesh.h"
#include "engine/nav/NavMeshBuilder.h"
#include "engine/nav/NavMeshSurface.h"
#include "level/workflow/AnimationObject.h"
#include "level/workflow/Battery.h"
#include "level/workflow/EnterMecha.h"
#include "level/workflow/KeyPoint.h"
#include "level/workflow/MonsterSpawn.h"
#include "level/workflow/MovementPlatform.h"
#include "level/workflow/ObstacleSpawn.h"
#include "level/workflow/SpringBoard.h"
#include "level/workflow/SwitchTrigger.h"
#include "level/workflow/Talk.h"
#include "level/workflow/Task.h"

namespace {

// The reach within which a spawn node finds the mesh under it.
constexpr float kOnMeshReach = 0.1f;

}  // namespace

LevelMapCheck::LevelMapCheck(const engine::Template& source, const engine::GameObject& map)
    : path_(source.path()), map_(map) {
  for (const engine::TemplateIssue& issue : engine::ValidateTemplate(source))
    if (issue.level == engine::LogLevel::Error) Problem(fmt::format("a reference does not resolve: {}", issue.message));
  for (const engine::NavMeshSurface* surface : map_.GetComponentsInChildren<engine::NavMeshSurface>(true)) {
    const std::string problem = engine::NavMeshBuilder::CheckSettings(surface->settings);
    if (!problem.empty())
      Problem(fmt::format("object '{}': its navigation settings are out of range: {}", PathOf(surface->transform()),
                          problem));
  }
  Visit(map_.transform(), false);
  if (keyPoints_ == 0) Problem("it holds no key point");
}

std::vector<std::string> LevelMapCheck::Problems(const engine::Template& source, const engine::GameObject& map) {
  return LevelMapCheck(source, map).problems_;
}

bool LevelMapCheck::Accept(std::string_view path, const engine::GameObject& map) {
  const auto source = engine::Resources::Load<engine::Template>(path);
  if (!source) {
    engine::Log::Error("level map '{}': there is no such template: not played", path);
    return false;
  }
  const std::vector<std::string> problems = Problems(*source, map);
  for (const std::string& problem : problems) engine::Log::Error("{}: not played", problem);
  return problems.empty();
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
    return;
  }
  for (const auto& interrupt : node.interrupts)
    if (!interrupt) Problem(at, "an interrupt names no node");
  if (const auto* n = dynamic_cast<const AnimationObject*>(&node)) {
    Require(at, static_cast<bool>(n->target), "target");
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
    if (Require(at, static_cast<bool>(n->target), "target") && !n->target->GetComponent<engine::Animator>())
      Problem(at, "the spring board has no animator");
  } else if (const auto* n = dynamic_cast<const MonsterSpawn*>(&node)) {
    for (const std::string& key : n->pool)
      if (!MonsterTemplate::Tem(key)) Problem(at, fmt::format("the pool names no monster row '{}'", key));
    engine::NavMeshHit hit;
    if (!engine::NavMesh::SamplePosition(n->transform()->position(), hit, kOnMeshReach, engine::NavMesh::AllAreas))
      Problem(at, "the spawn point stands off the navigation mesh");
  } else if (const auto* n = dynamic_cast<const ObstacleSpawn*>(&node)) {
    if (!ObstacleTemplate::Tem(n->obstacleId)) Problem(at, fmt::format("no obstacle row '{}'", n->obstacleId));
  } else if (const auto* n = dynamic_cast<const Talk*>(&node)) {
    if (n->informations.empty()) Problem(at, "the talk has no line");
    for (const TalkInformation& line : n->informations) RequireText(at, line.stringID);
  } else if (const auto* n = dynamic_cast<const Task*>(&node)) {
    RequireText(at, n->stringID);
  }
}

bool LevelMapCheck::Require(const std::string& at, bool set, std::string_view field) {
  if (!set) Problem(at, fmt::format("its {} is not set", field));
  return set;
}

void LevelMapCheck::RequireText(const std::string& at, const std::string& key) {
  if (!StringTemplate::Tem(key)) Problem(at, fmt::format("no text '{}'", key));
}

std::string LevelMapCheck::PathOf(const engine::Transform* object) const {
  std::string path;
  for (; object && object != map_.transform(); object = object->parent())
    path = path.empty() ? object->gameObject()->name() : object->gameObject()->name() + "/" + path;
  return path;
}

void LevelMapCheck::Problem(const std::string& at, std::string_view what) {
  problems_.push_back(fmt::format("level map '{}', node '{}': {}", path_, at, what));
}

void LevelMapCheck::Problem(std::string_view what) {
  problems_.push_back(fmt::format("level map '{}': {}", path_, what));
}
