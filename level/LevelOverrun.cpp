#include "level/LevelOverrun.h"

#include <algorithm>
#include <set>
#include <vector>

#include "data/TableText.h"
#include "data/tables/MonsterTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "level/workflow/MonsterSpawn.h"
#include "level/workflow/Runtime.h"
#include "level/workflow/Talk.h"
#include "level/workflow/Wait.h"

namespace {

// The walk to a stage, its props and prompts.
constexpr float kStageSeconds = 60;
// Killing one monster, from its spawn on.
constexpr float kMonsterSeconds = 30;
// An endless spawn counts as this many planned ones.
constexpr int32_t kEndlessSpawns = 20;

std::set<int32_t> sSaid;
const bool kResetRegistered = engine::Engine::AddProcessReset([] { sSaid.clear(); });

// The monster and the parts it splits into (one generation; a bound suffices).
float MonsterCount(const std::string& key) {
  const RowRef<MonsterTemplate> row = MonsterTemplate::Tem(key);
  if (!row) return 0;
  float count = 1;
  for (std::string_view part : TableText::ListItems(row->split)) count += part.empty() ? 0 : 1;
  return count;
}

float NodeSeconds(const BehaviorWorkflow::Node& node) {
  using namespace BehaviorWorkflow;
  if (const auto* n = dynamic_cast<const Wait*>(&node)) return std::max(n->waitingSeconds, 0.0f);
  if (const auto* n = dynamic_cast<const Talk*>(&node)) {
    float seconds = 0;
    for (const TalkInformation& line : n->informations) seconds += std::max(line.duration, 0.0f);
    return seconds;
  }
  if (const auto* n = dynamic_cast<const MonsterSpawn*>(&node)) {
    float most = 0;
    for (const std::string& key : n->pool) most = std::max(most, MonsterCount(key));
    const int32_t spawns = n->amount < 0 ? kEndlessSpawns : n->amount;
    return std::max(n->delay, 0.0f) +
           static_cast<float>(spawns) * (std::max(n->interval, 0.0f) + most * kMonsterSeconds);
  }
  return 0;
}

float TreeSeconds(const BehaviorWorkflow::Node& node) {
  float seconds = NodeSeconds(node);
  for (const engine::Ref<BehaviorWorkflow::Node>& sub : node.subNodes())
    if (sub) seconds += TreeSeconds(*sub);
  return seconds;
}

}  // namespace

float LevelOverrun::ScriptSeconds(const BehaviorWorkflow::Runtime& runtime) {
  float seconds = 0;
  for (const engine::Ref<BehaviorWorkflow::Trigger>& stage : runtime.triggers())
    if (stage) seconds += kStageSeconds + TreeSeconds(*stage);
  return seconds;
}

void LevelOverrun::Say(int32_t levelIndex, const std::string& map, float played, float budget) {
  if (!sSaid.insert(levelIndex).second) return;
  // Each figure in full: the run is only just past what it is compared with.
  engine::Log::Warning("level {} (map '{}') has run {} s of game time without ending, past the {} s its script can "
                       "need",
                       levelIndex + 1, map, played, budget);
}
