/*
 * Shows the banner on entry and schedules the arrow as a named delayed call, which OnClear can
 * cancel.
 */
#include "level/workflow/Task.h"

#include "data/GameManager.h"
#include "engine/core/ClassRegistry.h"
#include "level/ArrowTip.h"
#include "level/TaskTips.h"

namespace BehaviorWorkflow {

namespace {
constexpr const char* kShowArrow = "OnDelayShowArrowTip";
constexpr float kArrowDelay = 2;  // s after the banner
}  // namespace

void Task::OnEnter() {
  TaskTips::Show(GameManager::GetText(stringID), icon);
  if (arrowTarget) Invoke(kShowArrow, kArrowDelay, [this] { OnDelayShowArrowTip(); });
}

void Task::OnDelayShowArrowTip() {
  // Tested again because the target may have gone during the delay.
  if (arrowTarget) ArrowTip::Show(arrowTarget, {0, 0, 0});
}

void Task::OnClear() {
  TaskTips::Complete();
  if (!arrowTarget) return;
  ArrowTip::Hide();
  // A task cleared within the 2 s still has its call pending, and the arrow would appear
  // afterwards.
  CancelInvoke(kShowArrow);
}

ENGINE_REGISTER_CLASS_AS(Task, Dependency, "BehaviorWorkflow.Task", BehaviorWorkflow_Task) {
  c.Field("icon", &Task::icon);
  c.Field("stringID", &Task::stringID);
  c.Field("arrowTarget", &Task::arrowTarget);
}

}  // namespace BehaviorWorkflow
