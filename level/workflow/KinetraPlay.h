#pragma once
// Plays or kills the tween animations authored on a scene object, and with
// withChildren on everything below it, inactive objects included.
#include <cstdint>

#include "engine/core/EnumTable.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "level/workflow/Dependency.h"

namespace BehaviorWorkflow {

class KinetraPlay : public Dependency {
 public:
  enum class PlayMode : int32_t { play = 0, stop = 1 };

  PlayMode mode = PlayMode::play;
  engine::Ref<engine::GameObject> target;  // none: nothing happens
  bool withChildren = true;

 protected:
  void OnEnter() override;
  bool OnUpdate(float) override { return true; }
};

ENGINE_REGISTER_ENUM(KinetraPlay::PlayMode,
                     {{"play", KinetraPlay::PlayMode::play}, {"stop", KinetraPlay::PlayMode::stop}})

}  // namespace BehaviorWorkflow
