#include "level/ComboHits.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"

engine::Ref<ComboHits> ComboHits::comboHits;

const bool ComboHits::kResetRegistered = engine::Engine::AddProcessReset([] { comboHits = nullptr; });

void ComboHits::Show(engine::Transform*) {}
void ComboHits::Add() {}
void ComboHits::OnAutoHide() {}
void ComboHits::Awake() {}

ENGINE_REGISTER_CLASS(ComboHits, engine::Behaviour) {}
