#pragma once
// The home or level scene as the meta panels see it: the game data and the
// application object over a recording native side (edition tag, analytics,
// vibration), and the root object "Canvas" with its "PopupLayer", an overlay
// over a 1080 x 1920 screen at scale 1, so canvas units are screen pixels.
#include <memory>
#include <string>

#include "engine/core/GameObject.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "support/EngineTest.h"
#include "support/FakeNative.h"

class PanelsFixture : public testsupport::EngineTest {
 protected:
  void SetUp() override;
  void EngineStarted() override;

  engine::Transform* popupLayer() const { return popupLayer_->transform(); }
  // The first object of that name below the canvas, or none.
  engine::GameObject* Find(const std::string& name) const;
  // A tap (press and release in one frame's input) at the point, then a frame.
  void TapAt(engine::Vector2 point);
  // A tap on the named object's centre, then a frame; false when it is not on screen.
  bool Tap(engine::GameObject* object);
  static engine::Vector2 CentreOf(const engine::GameObject* object);
  // Remote configuration as it would arrive from the service.
  static void SetRemote(const std::string& json);
  // Analytics events of that name sent so far, as their packed parameter text.
  std::vector<std::string> Events(const std::string& name) const;

  static constexpr const char* kUBridge = "com.tovgame.UBridge";
  std::string appTag_ = "zo_an";
  engine::Ref<engine::GameObject> canvas_;
  engine::Ref<engine::GameObject> popupLayer_;
  std::shared_ptr<testsupport::FakeNative> native_;
};
