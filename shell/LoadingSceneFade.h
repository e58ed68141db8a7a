#pragma once
// The loading scene's fades: a full-screen image (authored transparent)
// fades in and out over 0.3 s on real time, so a paused game still changes.
#include "engine/core/Ref.h"
#include "engine/ui/Image.h"
#include "shell/LoadingScene.h"

class LoadingSceneFade : public LoadingScene {
 public:
  engine::Ref<engine::Image> image;

 protected:
  void Enter(std::function<void()> callback) override;
  void Exit(std::function<void()> callback) override;

 private:
  void FadeTo(float alpha, std::function<void()> callback);
};
