/*
 * Loads the Launch scene against a fake Java bridge, shows its splash by hand and steps simulated
 * time to see when the completion callback fires and which logos and texts are on screen. The test
 * parameter is the tag the bridge answers, so one test body covers an edition with health tips,
 * one without and one that is unknown. The bridge answers must be set before the scene loads, and
 * the splash node can be looked up only after it.
 */
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Text.h"
#include "shell/GameApplication.h"
#include "shell/SplashNode.h"
#include "support/EngineTest.h"
#include "support/FakeNative.h"

namespace {
using engine::GameObject;

// The first scene's splash, shown by hand (the start-up is told not to) for
// an edition given by its app tag.
class Splash : public testsupport::EngineTest, public testing::WithParamInterface<const char*> {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    native_ = testsupport::FakeNative::Install();
    native_->Answer("com.tovgame.UBridge", "GetAppActivity", engine::JavaObjectRef{"activity"});
    native_->Answer("com.tovgame.UBridge", "GetTag", std::string(GetParam()));
    GameApplication::StartupScene = "";
    engine::SceneManager::LoadScene("Launch");
    Frames(1);
    splash_ = GameObject::Find("SplashNode")->GetComponent<SplashNode>();
  }
  void TearDown() override {
    // StartupScene is static and outlives the fixture, so the value emptied in SetUp is put back
    // for later tests.
    GameApplication::StartupScene = "GameScene";
    EngineTest::TearDown();
  }
  bool Visible(const char* name) { return GameObject::Find(name) != nullptr; }
  float LogoAlpha() { return GameObject::Find("logoNode")->GetComponent<engine::CanvasGroup>()->alpha(); }
  float TipsAlpha() { return GameObject::Find("healthTips")->GetComponent<engine::Text>()->color().a; }

  std::shared_ptr<testsupport::FakeNative> native_;
  SplashNode* splash_ = nullptr;
};

TEST_P(Splash, CompletesAfterTheLogosOrAfterTheHealthTips) {
  ASSERT_NE(splash_, nullptr);
  const bool tips = std::string(GetParam()) == "zo_oppo";
  int completed = 0;
  splash_->Show([&] { ++completed; });
  // Checks fall at 2.9, 3.1 and 5.1 seconds after Show. Without tips the callback comes between
  // the first two; with tips it comes between the last two, and the logo has given way to the tips
  // by then.
  Seconds(2.9f);
  EXPECT_EQ(completed, 0);
  EXPECT_FLOAT_EQ(LogoAlpha(), 1);
  Seconds(0.2f);
  EXPECT_EQ(completed, tips ? 0 : 1);
  Seconds(2);
  EXPECT_EQ(completed, 1);
  EXPECT_FLOAT_EQ(LogoAlpha(), tips ? 0 : 1);
  EXPECT_FLOAT_EQ(TipsAlpha(), tips ? 1 : 0);
  // Exactly one publisher logo shows; an unknown edition shows nothing else.
  EXPECT_NE(Visible("marovaneLogo"), Visible("kestalooLogo"));
  if (std::string(GetParam()) == "no_such_edition") {
    EXPECT_TRUE(Visible("marovaneLogo"));
    for (const char* hidden : {"kestalooLogo", "taptapLogo", "signature", "rightage"})
      EXPECT_FALSE(Visible(hidden)) << hidden;
  }
}

INSTANTIATE_TEST_SUITE_P(Editions, Splash, testing::Values("zo_an", "zo_oppo", "no_such_edition"),
                         [](const auto& info) -> std::string { return info.param; });

}  // namespace
