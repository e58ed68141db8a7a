// The package download and its buttons, against the loopback service.
#include <algorithm>
#include <chrono>
#include <filesystem>
#include <thread>

#include "engine/core/GameObject.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "promo/MoreGameService.h"
#include "promo/MoreGameUrlResObject.h"
#include "promo/MoreGameViewVideoDownloadButton.h"
#include "support/PromoTest.h"

namespace promotest {
namespace {

using engine::GameObject;
using testsupport::PromoService;

// Fixture for the download tests: it serves a 300000-byte package and builds download objects and
// buttons on demand. Several buttons can share one download, which is how the first test shows
// that they read their state from it and not from their own clicks.
class MoreGameDownload : public testsupport::PromoTest {
 protected:
  // dataDir_ and service_ belong to the base fixture, so its SetUp runs before they are used. The
  // folder starts out empty, which the leftover checks rely on.
  void SetUp() override {
    PromoTest::SetUp();
    folder_ = dataDir_ / "data" / "temp_apk";
    std::filesystem::create_directories(folder_);
    service_->ServeFile("game.apk", std::string(300000, 'p'));
  }
  MoreGameUrlResObject* Make(const std::string& url) {
    return MoreGameUrlResObject::Create(url, "temp_apk/1_2", GameObject::Create("page")->transform());
  }
  // A "download" node with its "value" image and "desc" text, made a button.
  MoreGameViewVideoDownloadButton* Button(MoreGameUrlResObject* download) {
    // Both child nodes are in place before the button component is added and initialised, so
    // mValue and mDesc have something to refer to when Fill and Desc read them.
    GameObject* node = GameObject::CreateUI("download");
    for (const char* child : {"value", "desc"}) {
      GameObject* part = GameObject::CreateUI(child);
      part->transform()->SetParent(node->transform(), false);
      if (std::string(child) == "value")
        part->AddComponent<engine::Image>();
      else
        part->AddComponent<engine::Text>();
    }
    auto* button = node->AddComponent<MoreGameViewVideoDownloadButton>();
    button->Init(download, "Loading", "Install", [this](MoreGameUrlResObject*) { ++installs_; });
    return button;
  }
  static float Fill(MoreGameViewVideoDownloadButton* b) { return b->mValue->fillAmount(); }
  static std::string Desc(MoreGameViewVideoDownloadButton* b) { return b->mDesc->text(); }

  std::filesystem::path folder_;
  int installs_ = 0;
};

TEST_F(MoreGameDownload, AFailingDownloadIsRetriedWithADoublingDelayAndItsButtonsFollow) {
  // The fault covers three requests, so the fourth one gets the real package.
  service_->SetFault("/files/game.apk", PromoService::Fault::ServerError, 3);
  MoreGameUrlResObject* download = Make(service_->FileUrl("game.apk"));
  MoreGameViewVideoDownloadButton* first = Button(download);
  MoreGameViewVideoDownloadButton* second = Button(download);
  // Only the first button is clicked, yet both must read "Loading", because the state lives in the
  // shared download.
  first->OnClick();
  EXPECT_EQ(download->state, MoreGameUrlResObject::State::downloading);
  EXPECT_EQ(Desc(first), "Loading");
  EXPECT_EQ(Desc(second), "Loading");
  first->OnClick();  // a click while it runs does nothing more
  Settle();
  EXPECT_EQ(Fill(first), 0);
  const float waits[] = {2, 4, 8};
  // Each pass checks both sides of one delay. With n = 1, two requests have been made; 3.9 seconds
  // later there are still two, and the next 0.1 second plus one 1/64-second frame crosses the
  // 4-second mark, so the following pass finds three.
  for (size_t n = 0; n < 3; ++n) {
    EXPECT_EQ(service_->Requests("/files/game.apk").size(), n + 1);
    SettledSeconds(waits[n] - 0.1f);
    EXPECT_EQ(service_->Requests("/files/game.apk").size(), n + 1);
    SettledSeconds(0.1f + 1.0f / 64);
  }
  // The last wait has let the fourth request through; one more frame runs before the state and
  // both buttons are read.
  Frames(1);
  EXPECT_EQ(download->state, MoreGameUrlResObject::State::completed);
  EXPECT_EQ(download->progress, 1);
  EXPECT_EQ(Fill(first), 1);
  EXPECT_EQ(Fill(second), 1);
  EXPECT_EQ(Desc(second), "Install");
  EXPECT_EQ(std::filesystem::file_size(download->diskPath), 300000u);
  // Done, each click asks for the install.
  first->OnClick();
  second->OnClick();
  EXPECT_EQ(installs_, 2);
}

TEST_F(MoreGameDownload, TheButtonsFillFollowsTheProgress) {
  // A slow reply stretches the transfer over many frames, so that partly filled values can be
  // sampled at all.
  service_->SetFault("/files/game.apk", PromoService::Fault::Slow);
  MoreGameUrlResObject* download = Make(service_->FileUrl("game.apk"));
  MoreGameViewVideoDownloadButton* button = Button(download);
  button->OnClick();
  std::vector<float> fills;
  // The transfer takes real time, so the loop sleeps between frames and is bounded by the steady
  // clock. If the download stalls, the loop ends after ten seconds and the state check below fails
  // instead of the test hanging.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (download->state != MoreGameUrlResObject::State::completed && std::chrono::steady_clock::now() < deadline) {
    Frames(1);
    // Only changes are recorded. The state is tested after the sample, so the last value comes
    // from the frame that saw the download complete and must be 1.
    if (fills.empty() || fills.back() != Fill(button)) fills.push_back(Fill(button));
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_EQ(download->state, MoreGameUrlResObject::State::completed);
  EXPECT_TRUE(std::any_of(fills.begin(), fills.end(), [](float f) { return f > 0.1f && f < 0.9f; }));
  EXPECT_TRUE(std::is_sorted(fills.begin(), fills.end()));
  EXPECT_EQ(fills.back(), 1);
}

TEST_F(MoreGameDownload, AnUnfinishedDownloadLeavesNoFileBehind) {
  service_->Hang("/files/slow.apk");
  MoreGameUrlResObject* download = Make(service_->FileUrl("slow.apk"));
  download->Launch();
  Frames(5);
  // The owner is destroyed while its request is still open, so the cleanup has to happen without
  // any reply arriving.
  engine::DestroyImmediate(download->gameObject());
  Frames(2);
  EXPECT_TRUE(std::filesystem::is_empty(folder_));

  // The transfer breaks off once. The object stays in downloading because a retry is pending, and
  // the test ends before that retry is due, so the folder check sees only what the broken transfer
  // left.
  service_->SetFault("/files/game.apk", PromoService::Fault::CutShort, 1);
  MoreGameUrlResObject* cut = Make(service_->FileUrl("game.apk"));
  cut->Launch();
  Settle();
  EXPECT_EQ(cut->state, MoreGameUrlResObject::State::downloading);
  EXPECT_TRUE(std::filesystem::is_empty(folder_));
}

TEST_F(MoreGameDownload, PackagesFollowNoRedirect) {
  // A second server plays the redirect target. Its list of received requests is the proof: it
  // stays empty only if the redirect was not followed.
  testsupport::LoopbackServer elsewhere;
  elsewhere.Route("/game.apk", testsupport::LoopbackServer::Reply{200, "evil"});
  service_->SetRedirectTarget(elsewhere.Url("/game.apk"));
  service_->SetFault("/files/game.apk", PromoService::Fault::Redirect, 1);
  MoreGameUrlResObject* download = Make(service_->FileUrl("game.apk"));
  download->Launch();
  Settle();
  EXPECT_TRUE(elsewhere.received().empty());
  EXPECT_EQ(download->state, MoreGameUrlResObject::State::downloading);
  // The redirect's own body is not the package: nothing stands in for it.
  EXPECT_TRUE(std::filesystem::is_empty(folder_));
  // This is just past the first retry delay of 2 seconds. The redirect was set for one request, so
  // the retry receives the package itself.
  SettledSeconds(2.1f);
  EXPECT_EQ(download->state, MoreGameUrlResObject::State::completed);
}

}  // namespace
}  // namespace promotest
