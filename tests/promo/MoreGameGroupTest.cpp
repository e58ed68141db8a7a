// One site's ad group through its states, against the loopback service.
#include <chrono>
#include <filesystem>
#include <fstream>

#include "engine/platform/Prefs.h"
#include "promo/MoreGameCache.h"
#include "promo/MoreGameGroup.h"
#include "promo/MoreGameManager.h"
#include "promo/MoreGameRules.h"
#include "promo/MoreGameService.h"
#include "support/PromoTest.h"

namespace promotest {
namespace {

using engine::Json;
using testsupport::PromoService;
using Fault = PromoService::Fault;

// The tests share one pattern: put faults on the loopback service, call Start to bring one group
// up, then move game time on and compare the group's state with the requests the service recorded.
// The service, the log and the data folder come from the base fixture.
class MoreGameGroupStates : public testsupport::PromoTest {
 protected:
  static constexpr const char* kSite = "Moregame_end";

  // Faults for the first round must be set before this call. The launch, the first ad fetch and
  // the first media requests have been made by the time it returns, so a test can check the
  // group's state straight away.
  MoreGameGroup* Start(const Json& ad) {
    service_->SetSites({{{"site", kSite}}});
    service_->SetAd(kSite, ad);
    MoreGameManager* client = SetupClient();
    Settle();
    MoreGameGroup* group = client->FindGroup(kSite);
    EXPECT_TRUE(group);
    return group;
  }
  size_t Fetches() const { return service_->Requests(PromoService::kAdList).size(); }
  // Game time until the count of requests to the path grows, in whole 1/64 s frames.
  float TimeToNext(const std::string& path, float limit = 100) {
    // The count is taken on entry, so a request that has already arrived is not measured.
    // Back-to-back calls therefore give the successive waits, such as 2 and then 4, not times
    // since the start.
    const size_t before = service_->Requests(path).size();
    float t = 0;
    while (service_->Requests(path).size() == before && t < limit) {
      Frames(1);
      Settle();
      t += kDt;
    }
    return t;
  }
};

// The media are expected as video, images in list order, ending background, then icon, although
// the images are served first here. The order belongs to the client, not to the order in which the
// test builds the material.
TEST_F(MoreGameGroupStates, AFetchedAdDownloadsItsMediaInOrderThenIsReady) {
  Json material = Material({ServeImage("one", 8, 8), ServeImage("two", 8, 8)});
  ServeVideo(material, "clip", 5);
  material["ending"] = {{"background", ServeImage("end", 8, 8)}};
  material["icon"] = ServeImage("icon", 8, 8);
  MoreGameGroup* group = Start(Ad("Native", material));
  ASSERT_EQ(group->state(), MoreGameState::Completed);

  std::vector<std::string> gets;
  // The launch goes out as a POST, so filtering on GET leaves the file downloads. Comparing the
  // whole list also shows that no file is fetched twice.
  for (const auto& r : service_->server().received())
    if (r.method == "GET") {
      gets.push_back(r.path);
      // Plain downloads carry none of the service's headers.
      for (const char* header : {"apiKey", "bundleId", "version"}) EXPECT_EQ(r.Header(header), "") << header;
    }
  EXPECT_EQ(gets, (std::vector<std::string>{"/files/clip.mp4", "/files/one.png", "/files/two.png", "/files/end.png",
                                            "/files/icon.png"}));
  EXPECT_TRUE(std::filesystem::is_regular_file(group->material->video->diskPath));
  // A ready ad is stored under its site's name, so finding the quoted name in the saved text is
  // enough to show that the group reached the buffer.
  EXPECT_NE(engine::Prefs::GetString("moregame_buffer_v5.0.2").find("\"Moregame_end\""), std::string::npos);
}

// The fault covers two replies. The fetch inside Start gets the first and waits 2 s, the second
// fetch gets the other and waits 4 s, and the third receives the ad, whose image is downloaded
// within the same settling.
TEST_F(MoreGameGroupStates, AnEmptyOrRefusedReplyIsFetchedAgainAfterADoublingDelay) {
  service_->SetFault(PromoService::kAdList, Fault::NullData, 2);
  service_->SetFault(PromoService::kLaunch, Fault::None);
  MoreGameGroup* group = Start(Ad("Native", Material({ServeImage("a", 8, 8)})));
  EXPECT_EQ(Fetches(), 1u);
  EXPECT_FLOAT_EQ(TimeToNext(PromoService::kAdList), 2);
  EXPECT_FLOAT_EQ(TimeToNext(PromoService::kAdList), 4);
  EXPECT_EQ(group->state(), MoreGameState::Completed);
}

// The delay belongs to the group and is not reset when the ad arrives. Ad requests go out at 0, 2
// and 6 s. The third brings the ad and its image is tried at once, so the image's own retries wait
// 8 and then 16 s, not 2 and 4.
TEST_F(MoreGameGroupStates, AFailingMediaFileIsRetriedGoingOnFromTheFetchDelay) {
  service_->SetFault(PromoService::kAdList, Fault::ServerError, 2);
  service_->SetFault("/files/a.png", Fault::ServerError, -1);
  Start(Ad("Native", Material({ServeImage("a", 8, 8)})));
  EXPECT_FLOAT_EQ(TimeToNext(PromoService::kAdList), 2);
  EXPECT_FLOAT_EQ(TimeToNext(PromoService::kAdList), 4);
  EXPECT_FLOAT_EQ(TimeToNext("/files/a.png"), 8);
  EXPECT_FLOAT_EQ(TimeToNext("/files/a.png"), 16);
  // The ad group's failed requests write nothing to the log.
  EXPECT_EQ(log_->Count(engine::LogLevel::Warning), 0);
  EXPECT_EQ(log_->Count(engine::LogLevel::Error), 0);
}

TEST_F(MoreGameGroupStates, MediaFollowRedirectsOnlyToHttpsOrTheLoopbackHost) {
  testsupport::LoopbackServer elsewhere("127.0.0.2");
  elsewhere.Route("/a.png", testsupport::LoopbackServer::Reply{200, "not what the service sent"});
  service_->SetRedirectTarget(elsewhere.Url("/a.png"));
  service_->SetFault("/files/a.png", Fault::Redirect);
  MoreGameGroup* group = Start(Ad("Native", Material({ServeImage("a", 8, 8)})));
  // Tries fall at 0, 2 and 6 s, so 7 s covers three of them; the next is due at 14 s.
  SettledSeconds(7);
  EXPECT_EQ(group->state(), MoreGameState::Processing);
  EXPECT_EQ(service_->Requests("/files/a.png").size(), 3u);
  EXPECT_TRUE(elsewhere.received().empty());
  // Within the loopback host a redirect is followed.
  service_->SetRedirectTarget(service_->FileUrl("a.png"));
  // The redirect points back to the path that carries the fault, so it is limited to one reply.
  // The followed request then gets the file itself. The 8 s below bring the clock to 15 s, just
  // past the try due at 14 s.
  service_->SetFault("/files/a.png", Fault::Redirect, 1);
  SettledSeconds(8);
  EXPECT_EQ(group->state(), MoreGameState::Completed);
}

// Any 3xx, and a reply with two Locations: nothing from elsewhere, and the
// reply's own body never stands in for the file.
TEST_F(MoreGameGroupStates, NoThreeHundredReplyStoresMediaFromElsewhereOrItsOwnBody) {
  testsupport::LoopbackServer elsewhere("127.0.0.2");
  elsewhere.Route("/a.png", testsupport::LoopbackServer::Reply{200, "not what the service sent"});
  struct Case {
    int status;
    bool twoLocations;
  };
  // The statuses include ones with no ordinary redirect meaning, to show that the whole 3xx range
  // is handled alike. The last two cases add a second Location that would be acceptable by itself,
  // and it must not rescue a reply whose first one is refused.
  for (const Case c : {Case{300, false}, Case{303, false}, Case{306, false}, Case{399, false}, Case{302, true},
                       Case{308, true}}) {
    SCOPED_TRACE(c.status);
    RestartEngine();
    std::vector<std::string> locations{elsewhere.Url("/a.png")};
    if (c.twoLocations) locations.push_back(service_->FileUrl("a.png"));
    service_->SetRedirect(c.status, locations);
    service_->SetFault("/files/a.png", Fault::Redirect);
    MoreGameGroup* group = Start(Ad("Native", Material({ServeImage("a", 8, 8)})));
    // Half a second is shorter than the first retry delay of 2 s, so each case judges a single
    // attempt.
    SettledSeconds(0.5f);
    EXPECT_EQ(group->state(), MoreGameState::Processing);
    // An empty folder rules out a finished file as well as a leftover partial one. The check
    // throws if the folder does not exist, so it also relies on the client having created it.
    EXPECT_TRUE(std::filesystem::is_empty(dataDir_ / "data" / "MoreGame"));
  }
  EXPECT_TRUE(elsewhere.received().empty());
}

// The first download breaks off and must leave no partial file behind, because a file found in the
// cache is not downloaded again. The retry comes after 2 s, so 2.1 s is enough for the second,
// whole download.
TEST_F(MoreGameGroupStates, ACutShortDownloadLeavesNothingThatCountsAsPresent) {
  service_->SetFault("/files/a.png", Fault::CutShort, 1);
  MoreGameGroup* group = Start(Ad("Native", Material({ServeImage("a", 64, 64)})));
  EXPECT_EQ(group->state(), MoreGameState::Processing);
  EXPECT_TRUE(std::filesystem::is_empty(dataDir_ / "data" / "MoreGame"));
  SettledSeconds(2.1f);
  EXPECT_EQ(group->state(), MoreGameState::Completed);
}

TEST_F(MoreGameGroupStates, AMediaFileOverItsCapIsRefusedAndLeavesNothing) {
  // One byte over the cap is the smallest size that has to be refused. The material has no images,
  // so the video alone decides the outcome.
  service_->ServeFile("huge.mp4", std::string(MoreGameRules::kMaxAdMediaBytes + 1, 'v'));
  Json material = Material(Json::array());
  material["videoUrl"] = service_->FileUrl("huge.mp4");
  material["videoHash"] = "huge";
  MoreGameGroup* group = Start(Ad("Native", material));
  EXPECT_EQ(group->state(), MoreGameState::Processing);
  EXPECT_TRUE(std::filesystem::is_empty(dataDir_ / "data" / "MoreGame"));
  EXPECT_EQ(log_->Count(engine::LogLevel::Warning), 0);
}

// A reply that arrives but cannot be read is treated differently from a failed request: the group
// warns once and stops asking. Retries would have come at 2 and 6 s, so 10 s of waiting would
// reveal them.
TEST_F(MoreGameGroupStates, AnUnreadableReplyOrAdEndsTheSitesFetchWithOneWarning) {
  struct Case {
    Fault fault;
    const char* warning;
  };
  const Case cases[] = {{Fault::NotJson, "the reply is not JSON"},
                        {Fault::NoCode, "the reply.code is missing"},
                        {Fault::Malformed, "material is missing"},
                        {Fault::Deep, "the reply is not JSON"}};
  for (const Case& c : cases) {
    RestartEngine();
    service_->SetFault(PromoService::kAdList, c.fault);
    MoreGameGroup* group = Start(Ad("Native", Material({ServeImage("a", 8, 8)})));
    SettledSeconds(10);
    EXPECT_EQ(group->state(), MoreGameState::Processing) << c.warning;
    int warnings = 0;
    for (const engine::LogLine& line : log_->lines())
      if (line.level == engine::LogLevel::Warning && line.text.find(c.warning) != std::string::npos) ++warnings;
    EXPECT_EQ(warnings, 1) << c.warning;
    // The first and last cases expect the same text, so a line left over from the first would make
    // the last one count two.
    log_->Clear();
  }
  // The service's record runs on across engine restarts: four cases with one fetch each make four.
  EXPECT_EQ(Fetches(), 4u);
}

// Load is called directly on a group that already holds an ad. The first ad has format details and
// a download target and the second has neither, so whatever is not reset would show.
TEST_F(MoreGameGroupStates, ANewAdInheritsNothingFromThePreviousOne) {
  MoreGameGroup* group = Start(Ad("RewardVideo", Material({ServeImage("a", 8, 8)}), {{"duration", 30}},
                                  "Downloadable_App", "https://cdn.example/a.apk"));
  ASSERT_TRUE(group->adFormatInfo);
  group->apkDiskPath = "/data/temp_apk/old.apk";
  EXPECT_TRUE(group->Load(Ad("Native", Material({ServeImage("a", 8, 8)}))));
  EXPECT_FALSE(group->adFormatInfo);
  EXPECT_EQ(group->apkDiskPath, "");
  EXPECT_EQ(group->targetType, MoreGameTargetType::Url);

  // An ad that fails leaves the last good one whole.
  EXPECT_FALSE(group->Load(Ad("Splash", Material({ServeImage("a", 8, 8)}), nullptr, "Url", "intent://x")));
  EXPECT_EQ(group->adFormat, MoreGameFormat::Native);
}

TEST_F(MoreGameGroupStates, TargetsAreCheckedWhenTheAdIsRead) {
  struct Case {
    const char* target;
    const char* url;
    const char* appId;
    bool readable;
  };
  const Case cases[] = {
      {"Url", "https://maker.example/p", "", true},     {"Url", "intent://evil", "", false},
      {"Url", "market://details?id=com.a.b", "", true}, {"Downloadable_App", "http://cdn.example/a.apk", "", false},
      {"App_Store_App", "", "com.maker.game", true},    {"App_Store_App", "", "com.maker.game;x", false},
  };
  // The site is offered without an ad, which gives a bare group whose Load can be tried with one
  // target after another.
  MoreGameGroup* group = Start(nullptr);
  for (const Case& c : cases) {
    Json ad = Ad("Native", Material(Json::array()), nullptr, c.target, c.url);
    ad["appId"] = c.appId;
    EXPECT_EQ(group->Load(ad), c.readable) << c.target << " " << c.url << c.appId;
  }
}

// The marker stands in for the saved buffer, so a write during Release would replace it. The next
// frame starts the second fetch, and by the time the new ad is ready the marker has gone.
TEST_F(MoreGameGroupStates, AViewsEndSendsTheGroupBackToFetchingWithoutRewritingTheBuffer) {
  MoreGameGroup* group = Start(Ad("Native", Material({ServeImage("a", 8, 8)})));
  group->Display();
  engine::Prefs::SetString("moregame_buffer_v5.0.2", "marker");
  group->Release();
  EXPECT_EQ(engine::Prefs::GetString("moregame_buffer_v5.0.2"), "marker");
  Frames(1);
  Settle();
  EXPECT_EQ(Fetches(), 2u);
  EXPECT_EQ(group->state(), MoreGameState::Completed);
  EXPECT_NE(engine::Prefs::GetString("moregame_buffer_v5.0.2"), "marker");
}

// A file of that many bytes in the media cache that takes no room on the disk,
// last written `age` hours ago.
std::string CachedFile(const std::string& name, uint64_t bytes, int age) {
  const std::string path = *MoreGameManager::moreGamePath() + name;
  // The empty file has to exist first, because resize_file does not create one.
  std::ofstream(path).close();
  std::filesystem::resize_file(path, bytes);
  // The time is set last, since creating and resizing the file both update it.
  std::filesystem::last_write_time(path, std::filesystem::file_time_type::clock::now() - std::chrono::hours(age));
  return path;
}

TEST_F(MoreGameGroupStates, TheMediaCacheKeepsToItsQuotaDroppingTheOldestFilesNotInUse) {
  constexpr uint64_t kMiB = uint64_t{1} << 20;
  std::vector<std::string> old;
  for (int i = 0; i < 4; ++i) old.push_back(CachedFile("f" + std::to_string(i) + ".png", 60 * kMiB, 10 - i));
  // The oldest file belongs to a stored ad, so it stays.
  const Json stored = Ad("Native", Material({{{"url", "https://cdn.example/f0.png"}, {"hash", "f0"}}}));
  // The buffer is read during set-up, so it must be in place before Start for the stored ad to
  // claim f0.
  engine::Prefs::SetString("moregame_buffer_v5.0.2", Json({{"stored", stored}}).dump());
  service_->ServeFile("big.png", std::string(17 * kMiB, 'b'));
  MoreGameGroup* group = Start(Ad("Native", Material({{{"url", service_->FileUrl("big.png")}, {"hash", "big"}}})));
  ASSERT_EQ(group->state(), MoreGameState::Completed);
  EXPECT_TRUE(std::filesystem::exists(group->material->images[0].diskPath));
  // The four files hold 240 MiB and the download adds 17, which makes 257 and goes over the quota.
  // f0 is the oldest but in use, so f1 goes next; the remaining 197 MiB fit and the newer f2 and
  // f3 stay.
  const bool kept[] = {true, false, true, true};
  for (int i = 0; i < 4; ++i) EXPECT_EQ(std::filesystem::exists(old[i]), kept[i]) << old[i];
  EXPECT_EQ(MoreGameManager::Instance()->FindGroup("stored")->state(), MoreGameState::Completed);
}

// A download under way holds its bytes on the disk too: the cache's quota
// counts its part file, which stays.
TEST_F(MoreGameGroupStates, ThePartFileOfADownloadUnderWayCountsInTheQuota) {
  constexpr uint64_t kMiB = uint64_t{1} << 20;
  Start(Ad("Native", Material({ServeImage("shown", 8, 8)})));
  // The old file alone is 10 MiB under the quota. The 20 MiB part file takes the total about 10
  // MiB over, so the old file is dropped only if the part file is counted.
  const std::string old = CachedFile("old.png", MoreGameRules::kMaxCacheBytes - 10 * kMiB, 5);
  const std::string part = CachedFile("big.mp4.part-9", 20 * kMiB, 0);
  MoreGameCache::Trim(MoreGameManager::Instance()->MediaInUse());
  EXPECT_FALSE(std::filesystem::exists(old));
  EXPECT_TRUE(std::filesystem::exists(part));
}

TEST_F(MoreGameGroupStates, AnAdsMediaTogetherKeepToTheirAllowance) {
  // This file takes the place of the first image's cached copy and uses up all but 10 bytes of the
  // ad's allowance. The second image is requested but cannot fit in what is left, so it is not
  // stored and the group does not complete.
  CachedFile("hfirst.png", MoreGameRules::kMaxAdMediaBytes - 10, 1);
  Json first = ServeImage("first", 8, 8);
  MoreGameGroup* group = Start(Ad("Native", Material({first, ServeImage("second", 8, 8)})));
  EXPECT_EQ(group->state(), MoreGameState::Processing);
  EXPECT_EQ(service_->Requests("/files/second.png").size(), 1u);
  EXPECT_FALSE(std::filesystem::exists(group->material->images[1].diskPath));
}

}  // namespace
}  // namespace promotest
