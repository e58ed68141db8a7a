#include "level/TalkTips.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"

engine::Ref<TalkTips> TalkTips::sLastTips;

const bool TalkTips::kResetRegistered = engine::Engine::AddProcessReset([] { sLastTips = nullptr; });

void TalkTips::Show(const std::string&, const std::string&, const std::string&, float) {}
void TalkTips::Hide() {}
void TalkTips::AddText(const std::string&, const std::string&, const std::string&, float) {}
void TalkTips::OnShowContent() {}
void TalkTips::Fadeout() {}

ENGINE_REGISTER_CLASS(TalkTips, engine::Behaviour) {}
