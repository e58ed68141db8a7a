/*
 * Adds up the line durations while queuing them, then counts the sum down: lines of 2 s and 3 s
 * hold for 5 s, until the remainder is below zero.
 */
#include "level/workflow/Talk.h"

#include "data/GameManager.h"
#include "engine/core/ClassRegistry.h"
#include "level/TalkTips.h"

namespace BehaviorWorkflow {

void Talk::OnEnter() {
  mWaitingSeconds = 0;
  for (const TalkInformation& line : informations) {
    mWaitingSeconds += line.duration;
    TalkTips::Show(GameManager::GetText(line.stringID), line.icon, line.playerEmoji, line.duration);
  }
}

bool Talk::OnUpdate(float deltaTime) {
  mWaitingSeconds -= deltaTime;
  return mWaitingSeconds < 0;
}

void Talk::OnClear() { TalkTips::Hide(); }

ENGINE_REGISTER_CLASS_AS(Talk, Dependency, "BehaviorWorkflow.Talk", BehaviorWorkflow_Talk) {
  c.Field("informations", &Talk::informations);
}

}  // namespace BehaviorWorkflow
