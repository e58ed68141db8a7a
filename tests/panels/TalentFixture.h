#pragma once
// The talent page on a home-screen canvas (1080 x 1920 at scale 1) over the
// shipped tables, with the game state up and a recording native side whose
// rewarded videos are available.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "data/ConfigManager.h"
#include "data/GameManager.h"
#include "data/TalentManager.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/platform/NativeBridge.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Input.h"
#include "panels/TalentPage.h"
#include "shell/GameApplication.h"
#include "shell/TovApplication.h"
#include "support/EngineTest.h"
#include "support/FakeNative.h"

class TalentFixture : public testsupport::EngineTest {
 protected:
  static constexpr const char* kUBridge = "com.tovgame.UBridge";

  void SetUp() override {
    EngineTest::SetUp();
    native_ = testsupport::FakeNative::Install();
    native_->Answer(kUBridge, "GetAppActivity", engine::JavaObjectRef{"activity"});
    native_->Answer(kUBridge, "GetTag", std::string("zo_an"));
    native_->Answer(kUBridge, "IsIncentivizedAdAvailableForTag", true);
    GameApplication::StartupScene = "";
    GameApplication::Instance();
    ConfigManager::Initialize();
    GameManager::Init();
    canvas_ = engine::GameObject::CreateUI("Canvas");
    canvas_->AddComponent<engine::Canvas>();
    canvas_->AddComponent<engine::GraphicRaycaster>();
    Frames(1);
  }

  static TalentData& Talent(size_t index) { return *TalentManager::instance().talentDatas().at(index); }
  static void OwnAtTopLevel(size_t index) {
    TalentData& talent = Talent(index);
    if (!talent.getted()) talent.Get();
    while (!talent.isMaxLevel()) talent.Upgrade();
  }
  // Every talent at its top level but the one at index, left unowned: the
  // only cell a draw can land on.
  static void OnlyDrawable(size_t index) {
    for (size_t i = 0; i < TalentManager::instance().talentDatas().size(); ++i)
      if (i != index) OwnAtTopLevel(i);
  }

  TalentPage* Open() {
    TalentPage* page = TalentPage::Create(canvas_->transform());
    Frames(1);
    return page;
  }
  static TalentPageItem* Cell(TalentPage* page, size_t index) { return page->talentPageItems().at(index).Get(); }
  // A tap as a player makes it, applied in the next frame.
  void Tap(engine::GameObject* object) {
    ASSERT_TRUE(engine::Input::Click(object));
    Frames(1);
  }
  // The native side ends the running video: watched to the end or not.
  void EndVideo(bool watched) {
    Deliver(watched ? "callback_didCompleteAdWithTag" : "callback_didFailToCompleteAdWithTag");
    Deliver("callback_didHideAdWithTag");
  }
  void Deliver(const std::string& method) {
    engine::NativeBridge::SendMessage(TovApplication::kObjectName, method, "");
    Frames(1);
  }
  int Errors() const { return log_->Count(engine::LogLevel::Error); }
  static bool Shown(engine::GameObject* node) { return node && node->activeSelf(); }
  static int EffectsUnder(engine::Transform* parent) {
    int count = 0;
    for (int i = 0; i < parent->childCount(); ++i)
      if (parent->GetChild(i)->gameObject()->name() == "Bottomframe_upgrade") ++count;
    return count;
  }

  engine::Ref<engine::GameObject> canvas_;
  std::shared_ptr<testsupport::FakeNative> native_;
};
