// The developer panel tapped as a tester would: grants through the economy
// with their reports, level jumps that the closing reload makes the scene
// follow, the device lines, and the developer tools it opens.
#include <gtest/gtest.h>

#include <string>

#include "PanelsFixture.h"
#include "data/GameManager.h"
#include "data/LevelManager.h"
#include "engine/core/Scene.h"
#include "engine/platform/Device.h"
#include "engine/ui/Text.h"
#include "panels/CheatingBox.h"
#include "panels/CheatingNodeDebugger.h"
#include "shell/TovUtils.h"

namespace {

using engine::GameObject;

class CheatingBoxTest : public PanelsFixture {
 protected:
  // Returned as a Ref, which tests false once the panel is destroyed, so the closing tests can
  // tell whether it is still there.
  engine::Ref<GameObject> Open() {
    CheatingBox::Create();
    Frames(1);
    return Find("CheatingBox");
  }
  std::string LevelText() const { return Find("level")->GetComponent<engine::Text>()->text(); }
  // Without a line break, find gives npos and substr returns the whole text.
  std::string FirstLine() const {
    const std::string text = LevelText();
    return text.substr(0, text.find('\n'));
  }
  // Looks at the canvas's direct children only; a match nested deeper is not counted.
  int CountNamed(const std::string& name) const {
    int n = 0;
    for (int i = 0; i < canvas_->transform()->childCount(); ++i)
      if (canvas_->transform()->GetChild(i)->gameObject()->name() == name) ++n;
    return n;
  }
};

TEST_F(CheatingBoxTest, EachGrantGoesThroughTheEconomyWithTheReasonCheating) {
  ASSERT_TRUE(Open());
  // No balance in this test is -1, so a change event that never fired shows up in the comparison
  // below.
  int seenCoins = -1, seenGems = -1;
  GameManager::onCoinChanged.Add(this, [&](int v) { seenCoins = v; });
  GameManager::onGemChanged.Add(this, [&](int v) { seenGems = v; });
  struct Grant {
    const char* button;
    int coins, gems;
  };
  // Each row has exactly one amount above zero, and the g.coins ternaries below use that to pick
  // the currency to check.
  for (Grant g : {Grant{"addcoin100", 100, 0}, Grant{"addcoin10000", 10000, 0}, Grant{"addgem100", 0, 100},
                  Grant{"addgem10000", 0, 10000}}) {
    SCOPED_TRACE(g.button);
    // Read again for each row because grants add up: addcoin10000 starts from a balance that
    // already holds the 100 of the row before it.
    const int coins = GameManager::coin(), gems = GameManager::gem();
    // Clears earlier calls so that the single report expected below can only come from this tap.
    native_->ClearCalls();
    ASSERT_TRUE(Tap(Find(g.button)));
    EXPECT_EQ(GameManager::coin(), coins + g.coins);
    EXPECT_EQ(GameManager::gem(), gems + g.gems);
    // For addgem100 this compares seenGems with gems + 100: the listener must receive the new
    // total, not the amount added.
    EXPECT_EQ(g.coins ? seenCoins : seenGems, g.coins ? coins + g.coins : gems + g.gems);
    const std::vector<std::string> reports = Events("gt_get_coins");
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("cheating"), std::string::npos);
    EXPECT_NE(reports[0].find(g.coins ? "coin" : "diamond"), std::string::npos);
  }
}

TEST_F(CheatingBoxTest, LevelJumpsAreStoredAtOnceAndClosingReloadsTheScene) {
  ASSERT_TRUE(Open());
  EXPECT_EQ(FirstLine(), "第1关");
  // The stored index counts from 0 and the text from 1: after the third tap the index is 3 and the
  // line reads 第4关. One step back then gives index 2.
  for (int i = 1; i <= 3; ++i) {
    ASSERT_TRUE(Tap(Find("nextLevel")));
    EXPECT_EQ(LevelManager::instance().levelIndex(), i);
    EXPECT_EQ(FirstLine(), "第" + std::to_string(i + 1) + "关");
  }
  ASSERT_TRUE(Tap(Find("preLevel")));
  EXPECT_EQ(LevelManager::instance().levelIndex(), 2);
  ASSERT_TRUE(Tap(Find("close")));
  // The reload finishes in later frames, so the scene is checked only after a second has run.
  Seconds(1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "GameScene");
  EXPECT_EQ(engine::GameObject::Find("CheatingBox"), nullptr);
}

TEST_F(CheatingBoxTest, PreLevelAtTheFirstLevelStaysThereButStillReloads) {
  const engine::Ref<GameObject> panel = Open();
  ASSERT_TRUE(Tap(Find("preLevel")));
  EXPECT_EQ(LevelManager::instance().levelIndex(), 0);
  // The reload flag is set by the tap itself, even though the index was already 0 and did not
  // move.
  EXPECT_TRUE(panel->GetComponent<CheatingBox>()->needReloadScene);
  ASSERT_TRUE(Tap(Find("close")));
  EXPECT_TRUE(panel);  // it goes with the old scene
  Seconds(1);
  EXPECT_EQ(engine::SceneManager::GetActiveScene()->name(), "GameScene");
}

TEST_F(CheatingBoxTest, WithoutAJumpCloseOnlyRemovesThePanel) {
  const engine::Ref<GameObject> panel = Open();
  ASSERT_TRUE(Tap(Find("close")));
  // With no jump pending, the panel goes at once instead of waiting for a scene load. The second
  // that follows gives a mistaken reload time to show.
  EXPECT_FALSE(panel);
  Seconds(1);
  EXPECT_NE(engine::SceneManager::GetActiveScene()->name(), "GameScene");
}

TEST_F(CheatingBoxTest, TheLevelTextListsTheLevelNumberAndTheDetectedDevice) {
  engine::DeviceInfo device;
  device.processorCount = 4;
  device.processorFrequency = 1800;
  device.graphicsMemorySize = 1024;
  device.systemMemorySize = 3072;
  // Device figures and level index are set before the panel opens, and the whole text is compared:
  // index 4 reads as 第5关, and these figures give the line Low.
  engine::Device::Set(device);
  LevelManager::instance().SetLevelIndex(4);
  ASSERT_TRUE(Open());
  EXPECT_EQ(LevelText(),
            "第5关\n\nLow\nProcessorCount\n4\nProcessorFrequency\n1800\nGraphicsMemorySize\n1024\nSystemMemorySize\n3072");
}

TEST_F(CheatingBoxTest, TheToolsOpenTheOverlayTheAdDebuggerAndNodeDebuggers) {
  ASSERT_TRUE(Open());
  ASSERT_TRUE(Tap(Find("showFrame")));
  EXPECT_EQ(CountNamed(CheatingBox::kFrameOverlayName), 1);
  Seconds(0.5f);
  EXPECT_EQ(Find(CheatingBox::kFrameOverlayName)->GetComponent<engine::Text>()->text(), "FPS 64");
  // The frame overlay is a toggle: the same button that added the one overlay takes it away again.
  ASSERT_TRUE(Tap(Find("showFrame")));
  EXPECT_EQ(CountNamed(CheatingBox::kFrameOverlayName), 0);

  ASSERT_TRUE(Tap(Find("showaddebugger")));
  EXPECT_EQ(native_->Count("ShowAdDebugger"), 1);

  ASSERT_TRUE(Tap(Find("showNodeDebugger")));
  // Unlike the overlay, this button does not toggle: a second tap adds a second debugger beside
  // the first.
  ASSERT_TRUE(Tap(Find("showNodeDebugger")));
  EXPECT_EQ(CountNamed("CheatingNodeDebugger"), 2);
}

}  // namespace
