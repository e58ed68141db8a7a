// A full disk in the middle of a session, made with a file-size limit: the
// game goes on from memory, the player is told once, and what was kept
// lands in the file together when space returns.
#include <gtest/gtest.h>
#include <sys/resource.h>

#include <csignal>

#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"
#include "shell/Tips.h"
#include "support/StoredOnDisk.h"
#include "tests/panels/PanelFixture.h"

namespace {

class FullDisk : public PanelFixture {
 protected:
  void Fill() {
    std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &saved_);
    // Smaller than one page: neither the journal nor the store's own file
    // can take a write, so even emptying the journal into the file frees
    // no room.
    const rlimit full{512, saved_.rlim_max};
    setrlimit(RLIMIT_FSIZE, &full);
    filled_ = true;
  }
  void Free() {
    if (filled_) setrlimit(RLIMIT_FSIZE, &saved_);
    filled_ = false;
  }
  void TearDown() override {
    Free();
    PanelFixture::TearDown();
  }

  rlimit saved_{};
  bool filled_ = false;
};

TEST_F(FullDisk, ThePlayerIsToldOnceAndTheKeptChangesLandWhenSpaceReturns) {
  GameManager::SetCoin(100);
  GameManager::SetGem(10);
  Fill();
  GameManager::ReduceCoin(20, "test");
  EXPECT_EQ(GameManager::coin(), 80) << "the game goes on from memory";
  ASSERT_TRUE(Tips::sLastTips);
  EXPECT_EQ(Tips::sLastTips->ccText_Text()->text(), GameManager::GetText("@1006"));
  engine::DestroyImmediate(Tips::sLastTips->gameObject());

  GameManager::AddGem(5, "test");
  EXPECT_FALSE(Tips::sLastTips) << "told once";
  EXPECT_EQ(testsupport::IntOnDisk("coin"), 100);
  EXPECT_EQ(testsupport::IntOnDisk("gem"), 10);

  Free();
  GameManager::SetSensitivity(0.5f);
  EXPECT_EQ(testsupport::IntOnDisk("coin"), 80);
  EXPECT_EQ(testsupport::IntOnDisk("gem"), 15);
  EXPECT_FALSE(Tips::sLastTips);
}

}  // namespace
