/*
 * Releases unused resources on the component's first enable; the flag is kept per instance and
 * makes later enables do nothing.
 */
#include "shell/LoadingBlankScene.h"

#include "engine/assets/Resources.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Log.h"

void LoadingBlankScene::OnEnable() {
  if (released_) return;
  released_ = true;
  engine::Log::Info("Loading Blank Scene: release resources.");
  engine::Resources::UnloadUnused();
}

ENGINE_REGISTER_CLASS(LoadingBlankScene, engine::Behaviour) {}
