#pragma once
// Walks the hero to the node. As a terminus the hero stays there and takes
// up its melee AI again; otherwise the node lets go as soon as the hero is
// near and the next node takes over the walk.
#include "combat/TargetFollowing.h"
#include "engine/core/Ref.h"
#include "level/workflow/Dependency.h"

namespace BehaviorWorkflow {

class ComeHere : public Dependency {
 public:
  bool isTerminus = true;
  // How near the hero comes before a node that is no terminus lets go.
  static constexpr float kPassingDistance = 1;
  engine::Ref<TargetFollowing> mTargetFollowing;
  bool mHasPath = true;  // false once the walk has arrived

 protected:
  // Also, 2 s after a resume, for the revived hero.
  void OnEnter() override;
  bool OnUpdate(float) override;
  void OnPause() override;
  void OnResume() override;
};

}  // namespace BehaviorWorkflow
