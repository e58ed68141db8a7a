/*
 * Builds the canvas, popup layer, game data and fake native side that the panel tests run on, and
 * turns their taps into engine input. EngineStarted installs the fake native side, which has to be
 * in place by the end of SetUp, where the calls recorded during start-up are cleared so that a
 * test counts from zero. The tap helpers run one frame after the input, so a test can check the
 * outcome on its next line. Events reads back the analytics calls recorded since then.
 */
#include "PanelsFixture.h"

#include "data/ConfigManager.h"
#include "data/GameManager.h"
#include "engine/core/Json.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "shell/GameApplication.h"
#include "shell/TovUtils.h"

void PanelsFixture::EngineStarted() {
  GameApplication::StartupScene = "";
  native_ = testsupport::FakeNative::Install();
  native_->Answer(kUBridge, "GetAppActivity", engine::JavaObjectRef{"activity"});
  // The answer reads appTag_ at each call, so a test can still choose its edition after SetUp,
  // before it opens a popup.
  native_->Answer(kUBridge, "GetTag",
                  [this](const testsupport::FakeNative::Call&) { return engine::JavaValue(appTag_); });
}

void PanelsFixture::SetUp() {
  EngineTest::SetUp();
  ConfigManager::Initialize();
  GameApplication::Instance();
  GameManager::Init();
  canvas_ = engine::GameObject::CreateUI("Canvas");
  canvas_->AddComponent<engine::Canvas>();
  canvas_->AddComponent<engine::GraphicRaycaster>();
  popupLayer_ = engine::GameObject::CreateUI("PopupLayer");
  engine::RectTransform* layer = popupLayer_->rectTransform();
  layer->SetParent(canvas_->transform(), false);
  layer->SetAnchorMin({0, 0});
  layer->SetAnchorMax({1, 1});
  layer->SetSizeDelta({0, 0});
  Frames(1);
  native_->ClearCalls();
}

engine::GameObject* PanelsFixture::Find(const std::string& name) const {
  return TovUtils::FindGameObjectByNameInAllChildren(canvas_.Get(), name);
}

void PanelsFixture::TapAt(engine::Vector2 point) {
  engine::Input::Tap(point);
  Frames(1);
}

bool PanelsFixture::Tap(engine::GameObject* object) {
  // A null object gives false, so the result of Find can be passed straight in; no frame runs when
  // the click fails.
  if (!object || !engine::Input::Click(object)) return false;
  Frames(1);
  return true;
}

engine::Vector2 PanelsFixture::CentreOf(const engine::GameObject* object) {
  return engine::RectTransformUtility::ScreenCenter(object->rectTransform());
}

void PanelsFixture::SetRemote(const std::string& json) {
  GameApplication::Instance()->mRemoteJsonData = engine::ParseJson(json);
}

std::vector<std::string> PanelsFixture::Events(const std::string& name) const {
  std::vector<std::string> out;
  // The first argument is the event name and the second its packed parameters; an event whose
  // second argument is not a string is left out.
  for (const auto& call : native_->CallsTo("AnalyticsCustom"))
    if (std::get<std::string>(call.args.at(0)) == name)
      if (const auto* packed = std::get_if<std::string>(&call.args.at(1))) out.push_back(*packed);
  return out;
}
