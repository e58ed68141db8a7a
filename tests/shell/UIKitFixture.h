#pragma once
// A scene as the game's screens see it: the application object (sound
// player, vibration) over a recording native side, and the root object "Canvas" with its canvas over a
// 1080 x 1920 screen at scale 1, so canvas units are screen pixels.
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Image.h"
#include "support/EngineTest.h"
#include "support/FakeNative.h"

class UIKitFixture : public testsupport::EngineTest {
 protected:
  void SetUp() override;

  // A UI object under parent (the root canvas when none), centred at
  // `centre` from the parent's centre.
  engine::GameObject* MakeUI(const std::string& name, engine::GameObject* parent = nullptr,
                             engine::Vector2 centre = {0, 0}, engine::Vector2 size = {100, 100});
  engine::Image* MakeImage(const std::string& name, engine::GameObject* parent = nullptr,
                           engine::Vector2 centre = {0, 0}, engine::Vector2 size = {100, 100});
  // The screen point at the centre of the object's rect.
  static engine::Vector2 CentreOf(const engine::GameObject* object);
  int Errors() const { return log_->Count(engine::LogLevel::Error); }

  engine::Ref<engine::GameObject> canvas_;
  std::shared_ptr<testsupport::FakeNative> native_;
};
