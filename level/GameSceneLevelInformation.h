#pragma once
// The bar at the top of the game scene: on the home screen the level's
// caption and the numbers of this level and the next three with their tags;
// in play one node per trigger the hero stops at, marking the one played
// and those passed.
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "shell/ChildAccessors.h"

namespace BehaviorWorkflow {
class Trigger;
}

class GameSceneLevelInformation : public engine::Behaviour {
  CC_ROOT(GameSceneLevelInformation)
  CC_ENGINE_COMPONENT(GameSceneLevelInformation, CanvasGroup)
  CC_NODE(level)
  CC_NODE(trigger)
  CC_NODE(triggerNode)
  CC_NODE(levelDisplay)
  CC_ENGINE_COMPONENT(levelDisplay, Text)

 public:
  // A copy of "UI/Prefabs/GameSceneLevelInformation" under parent; none
  // when the template is missing.
  static GameSceneLevelInformation* Create(engine::Transform* parent);

  // The progress view for the trigger chain that starts at trigger.
  void ShowTrigger(BehaviorWorkflow::Trigger* trigger);
  // The node played is passed; the next one is played.
  void EnterNextTrigger();
  // The share of nodes passed; 0 before the progress view.
  float levelProgress() const;
  void Show();
  void Hide();
  // The caption says that the levels cannot be played.
  void ShowNoLevelBuilds();

  void Awake() override;

  std::vector<engine::Ref<engine::GameObject>> mTriggerNodes;
  int mTriggerIndex = 0;

 private:
  void InitLevelInfo();
  void GenerateTriggerNode();
  void SetTriggerStateIcon(int index, const std::string& spriteName);
};
