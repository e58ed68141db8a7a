#include "level/TaskTips.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"

engine::Ref<TaskTips> TaskTips::sLastTips;

const bool TaskTips::kResetRegistered = engine::Engine::AddProcessReset([] { sLastTips = nullptr; });

void TaskTips::Show(const std::string&, const std::string&) {}
void TaskTips::Complete() {}
void TaskTips::ExecuteComplete() {}

ENGINE_REGISTER_CLASS(TaskTips, engine::Behaviour) {}
