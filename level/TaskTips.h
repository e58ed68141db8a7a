#pragma once
// The task banner of the level script: an icon and the task, nudged every
// few seconds until the task is done, then a tick, a green flash and a
// slide away. One banner at most.
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/ChildAccessors.h"

class TaskTips : public engine::Behaviour {
  CC_ROOT(TaskTips)
  CC_NODE(background)
  CC_ENGINE_COMPONENT(background, Image)
  CC_ENGINE_COMPONENT(background, CanvasGroup)
  CC_NODE(icon)
  CC_ENGINE_COMPONENT(icon, Image)
  CC_NODE(Text)
  CC_ENGINE_COMPONENT(Text, Text)
  CC_NODE(completed)

 public:
  // The live banner; none once it is completed (it may still be leaving).
  static engine::Ref<TaskTips> sLastTips;

  // Shows the task on the live banner, sliding a new one in when there is none.
  static void Show(const std::string& text, const std::string& icon);
  // Ticks the live banner off and lets it leave; nothing without one.
  static void Complete();

  void ExecuteComplete();

 private:
  // The task's text (typed out, the banner sized to it) and icon; the tick hidden.
  void Refresh(const std::string& text, const std::string& icon);

  static const bool kResetRegistered;
};
