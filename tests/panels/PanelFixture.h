#pragma once
// The home screen as the meta panels see it: the shipped game data (which a
// test may edit before the game state starts), the game state over a
// recording native side with rewarded videos available, and a root canvas
// over a 1080 x 1920 screen holding "TopLayer" and "PopupLayer".
#include <string>
#include <vector>

#include "data/GameManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/platform/NativeBridge.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"
#include "shell/TovApplication.h"
#include "tests/data/TrackFixture.h"

class PanelFixture : public TrackFixture {
 protected:
  void SetUp() override {
    EconomyFixture::SetUp();
    EditTables();
    GameManager::Init();
    native_->ClearCalls();
    native_->Answer(kUBridge, "IsIncentivizedAdAvailableForTag", true);
    canvas_ = engine::GameObject::CreateUI("Canvas");
    canvas_->AddComponent<engine::Canvas>();
    canvas_->AddComponent<engine::GraphicRaycaster>();
    topLayer_ = Layer("TopLayer");
    popupLayer_ = Layer("PopupLayer");
    Frames(1);
  }
  // Runs before the game state reads the tables and the stored state.
  virtual void EditTables() {}

  // A tap on a named object as a finger gives it, and the frame that takes it.
  void Tap(engine::GameObject* object) {
    ASSERT_TRUE(object);
    ASSERT_TRUE(engine::Input::Click(object)) << object->name();
    Frames(1);
  }
  // The native side ends the rewarded video on screen: watched to the end or not.
  void EndVideo(bool watched) {
    if (watched) Deliver("callback_didCompleteAdWithTag");
    Deliver("callback_didHideAdWithTag");
    // Without a reward the bridge waits out its grace for a late one.
    if (!watched) Seconds(3);
  }
  int VideosShown() const { return native_->Count("ShowIncentivizedAdForTag"); }
  // The "method" of every currency grant, in order.
  std::vector<std::string> GrantReasons() const {
    std::vector<std::string> reasons;
    for (const Event& event : Events())
      if (event.name == "gt_get_coins")
        for (const auto& [key, value] : event.params)
          if (key == "method") reasons.push_back(value);
    return reasons;
  }
  int Errors() const { return log_->Count(engine::LogLevel::Error); }

  engine::Ref<engine::GameObject> canvas_;
  engine::Ref<engine::GameObject> topLayer_;
  engine::Ref<engine::GameObject> popupLayer_;

 private:
  engine::GameObject* Layer(const std::string& name) {
    engine::GameObject* layer = engine::GameObject::CreateUI(name);
    layer->rectTransform()->SetParent(canvas_->transform(), false);
    layer->rectTransform()->SetAnchorMin({0, 0});
    layer->rectTransform()->SetAnchorMax({1, 1});
    layer->rectTransform()->SetSizeDelta({0, 0});
    return layer;
  }
  void Deliver(const std::string& method) {
    engine::NativeBridge::SendMessage(TovApplication::kObjectName, method, "");
    Frames(1);
  }
};
