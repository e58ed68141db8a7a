/*
 * Switches a bar between a home view of level numbers and a progress view of the level's stops.
 * Awake fills the home view and hides the other; ShowTrigger swaps them and builds the row of
 * nodes from the trigger chain. From then on mTriggerNodes and mTriggerIndex hold the state:
 * EnterNextTrigger moves the index and repaints two nodes, and levelProgress divides the index by
 * the node count. Before ShowTrigger the list is empty, so advancing does nothing and progress is
 * 0.
 */
#include "level/GameSceneLevelInformation.h"

#include <set>

#include "data/GameManager.h"
#include "data/GameNumbers.h"
#include "data/LevelManager.h"
#include "data/ScreenLocalizer.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"
#include "engine/ui/Image.h"
#include "level/workflow/Trigger.h"
#include "shell/VistaAtlas.h"

namespace {

// Each progress node is a copy of this, the grid's first node included.
constexpr const char* kTriggerNodePath = "UI/Prefabs/LevelTriggerNode";
constexpr const char* kPlayingSprite = "level_disbar_3";
constexpr const char* kPassedSprite = "level_disbar_1";
constexpr int kLevelsShown = 4;

}  // namespace

GameSceneLevelInformation* GameSceneLevelInformation::Create(engine::Transform* parent) {
  engine::GameObject* made = TovUtils::Instantiate("UI/Prefabs/GameSceneLevelInformation", parent);
  if (!made) return nullptr;
  return made->AddComponent<GameSceneLevelInformation>();
}

void GameSceneLevelInformation::Awake() {
  ScreenLocalizer::Localize(gameObject());
  if (engine::GameObject* progress = cctrigger()) progress->SetActive(false);
  InitLevelInfo();
}

// The caption and the labels count from 1: index 4 gives level 5 and the labels 5, 6, 7 and 8. A
// label missing from the prefab is skipped.
void GameSceneLevelInformation::InitLevelInfo() {
  const LevelManager& levels = LevelManager::instance();
  const int32_t index = levels.levelIndex();
  const Level* current = levels.level();
  if (engine::Text* caption = cclevelDisplay() ? cclevelDisplay_Text() : nullptr) {
    // A missing level is treated like a special one: both get the caption without a number.
    const bool normal = current && current->template_->levelType == LevelType::normal;
    caption->SetText(normal ? GameManager::GetText("@12001", index + 1) : GameManager::GetText("@12002"));
  }
  for (int i = 0; i < kLevelsShown; ++i) {
    const std::string name = "level" + std::to_string(i + 1);
    engine::GameObject* number = TovUtils::FindGameObjectByNameInAllChildren(gameObject(), name);
    if (!number) continue;
    // The index may be the largest stored, so the next ones are counted in 64 bits.
    const int64_t shownIndex = int64_t{index} + i;
    // At index 2147483647 the second label reads 2147483649, which 32 bits could not hold.
    if (auto* text = number->GetComponent<engine::Text>()) text->SetText(std::to_string(shownIndex + 1));
    // Levels past the 32-bit top are never reached; the tag is the last one's.
    const Level* shown = levels.LevelAt(GameNumbers::Saturate(shownIndex));
    const std::string icon = shown ? shown->template_->icon : std::string();
    if (icon.empty()) {
      // With no icon to show, the label's first child is hidden instead of being left with an old
      // sprite.
      if (number->transform()->childCount() > 0) number->transform()->GetChild(0)->gameObject()->SetActive(false);
    } else if (auto* tag = TovUtils::FindComponent<engine::Image>(number, "levelTag")) {
      tag->SetSprite(VistaAtlas::GetSprite(icon));
    }
  }
}

// The home view is hidden before the checks, so a missing chain still takes the level numbers
// away; only the progress view is then not built.
void GameSceneLevelInformation::ShowTrigger(BehaviorWorkflow::Trigger* trigger) {
  if (engine::GameObject* home = cclevel()) home->SetActive(false);
  engine::GameObject* progress = cctrigger();
  engine::GameObject* first = cctriggerNode();
  if (!trigger || !progress || !first) {
    engine::Log::Warning("level progress '{}' has no trigger chain or no progress nodes", name());
    return;
  }
  progress->SetActive(true);
  mTriggerNodes.clear();
  // The node already in the prefab stands for the first trigger, so copies are needed only for the
  // later ones.
  mTriggerNodes.emplace_back(first);
  // Only triggers that hold nodes are stops; waypoints between them get none.
  // A chain that comes back on itself is walked once.
  std::set<const BehaviorWorkflow::Trigger*> seen{trigger};
  // The walk starts at the second trigger and leaves out the last, which gets its node below
  // whether or not it holds any. In a chain A, B, C, D where only C is empty, the nodes are A, B
  // and D. A failed insert into seen ends the walk of a looping chain.
  for (BehaviorWorkflow::Trigger* t = trigger->next.Get(); t && seen.insert(t).second; t = t->next.Get())
    if (t->next && !t->subNodes().empty()) GenerateTriggerNode();
  GenerateTriggerNode();  // the last trigger's
  mTriggerIndex = 0;
  SetTriggerStateIcon(mTriggerIndex, kPlayingSprite);
}

// The copy goes under the first node's parent, so it joins the same row. A copy that cannot be
// made adds no entry to the list.
void GameSceneLevelInformation::GenerateTriggerNode() {
  engine::GameObject* first = cctriggerNode();
  if (!first) return;
  if (engine::GameObject* node = TovUtils::Instantiate(kTriggerNodePath, first->transform()->parent()))
    mTriggerNodes.emplace_back(node);
}

// With three nodes the index runs 0, 1, 2, 3. On the third call there is no next node, so the
// second icon change is ignored by the range check in SetTriggerStateIcon; later calls return at
// once.
void GameSceneLevelInformation::EnterNextTrigger() {
  if (mTriggerNodes.empty() || mTriggerIndex >= static_cast<int>(mTriggerNodes.size())) return;
  SetTriggerStateIcon(mTriggerIndex, kPassedSprite);
  ++mTriggerIndex;
  SetTriggerStateIcon(mTriggerIndex, kPlayingSprite);
}

// With three nodes this is about 0.33 after the first is passed and exactly 1 after the third.
float GameSceneLevelInformation::levelProgress() const {
  if (mTriggerNodes.empty()) return 0;
  return static_cast<float>(mTriggerIndex) / static_cast<float>(mTriggerNodes.size());
}

void GameSceneLevelInformation::SetTriggerStateIcon(int index, const std::string& spriteName) {
  if (index < 0 || index >= static_cast<int>(mTriggerNodes.size())) return;
  engine::GameObject* node = mTriggerNodes[static_cast<size_t>(index)].Get();
  auto* state = node ? TovUtils::FindComponent<engine::Image>(node, "state") : nullptr;
  if (!state) return;
  state->SetSprite(VistaAtlas::GetSprite(spriteName));
  // The image takes the new sprite's own size, so the sprite is not stretched to the size of the
  // one before.
  state->SetNativeSize();
}

void GameSceneLevelInformation::ShowNoLevelBuilds() {
  if (engine::Text* caption = cclevelDisplay() ? cclevelDisplay_Text() : nullptr)
    caption->SetText(GameManager::GetText("@12003"));
}

// Only the alpha changes here and in Hide. The object stays active and keeps its nodes and index,
// so progress goes on while the bar is hidden.
void GameSceneLevelInformation::Show() {
  if (auto* group = ccGameSceneLevelInformation_CanvasGroup()) group->SetAlpha(1);
}

void GameSceneLevelInformation::Hide() {
  if (auto* group = ccGameSceneLevelInformation_CanvasGroup()) group->SetAlpha(0);
}

ENGINE_REGISTER_CLASS(GameSceneLevelInformation, engine::Behaviour) {}
