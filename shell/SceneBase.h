#pragma once
// The base of the content scenes' controllers: on creation it points the
// application object at the scene's main camera.
#include "engine/core/Behaviour.h"

class SceneBase : public engine::Behaviour {
 public:
  void Awake() override;
  void OnEnable() override {}
  // Derived scene controllers call it first.
  void Update() override {}
  void OnDestroy() override {}
};
