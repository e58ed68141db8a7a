#pragma once
// Walks the hero to the mecha and asks before boarding; boarded, the mecha
// is the hero. A declined mecha leaves the hero on foot where it stopped,
// with its AI off, and the level goes on.
#include <cstdint>

#include "combat/TargetFollowing.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "level/workflow/Dependency.h"

namespace BehaviorWorkflow {

class EnterMecha : public Dependency {
 public:
  enum class State : int32_t { idle = 0, moving = 1, confirm = 2, confirmWaiting = 3, completed = 4 };

  engine::Ref<engine::GameObject> target;  // the mecha model of the map
  State mCurrentState = State::idle;
  engine::Ref<TargetFollowing> mTargetFollowing;

  // The answer of the boarding offer.
  void OnConfirm(bool board);

 protected:
  void OnEnter() override;
  bool OnUpdate(float) override;
  void OnResume() override;
};

}  // namespace BehaviorWorkflow
