#include "level/ArrowTip.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"

engine::Ref<ArrowTip> ArrowTip::sLastArrowTip;

const bool ArrowTip::kResetRegistered = engine::Engine::AddProcessReset([] { sLastArrowTip = nullptr; });

void ArrowTip::Show(engine::Transform*, const engine::Vector3&) {}
void ArrowTip::Hide() {}
void ArrowTip::Display() {}
void ArrowTip::FadeOut() {}
void ArrowTip::LateUpdate() {}

ENGINE_REGISTER_CLASS(ArrowTip, engine::Behaviour) {}
