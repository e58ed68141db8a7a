// The promotion client against the loopback promotion service: set-up,
// launch and its retries, one group per site, the ad buffer across
// restarts, and what the client refuses to send or take.
#include <algorithm>
#include <filesystem>

#include "engine/core/GameObject.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "promo/MoreGameGroup.h"
#include "promo/MoreGameManager.h"
#include "promo/MoreGameRules.h"
#include "promo/MoreGameService.h"
#include "support/PromoTest.h"

namespace promotest {
namespace {

using engine::GameObject;
using engine::Json;
using testsupport::PromoService;
using Fault = PromoService::Fault;

// The tests drive the client through its set-up and game time, then judge it by three records: the
// requests the service received, the log lines, and the ad buffer saved in the preferences.
// Restarting the engine keeps the saved buffer, the media cache and the service's record, which is
// why many tests compare counts with an earlier value.
class MoreGame : public testsupport::PromoTest {
 protected:
  // A ready native ad for the site, its one image served.
  void OfferNative(const std::string& site) {
    service_->SetSites({{{"site", site}}});
    service_->SetAd(site, Ad("Native", Material({ServeImage("a", 40, 20)})));
  }
  size_t Launches() const { return service_->Requests(PromoService::kLaunch).size(); }
  // Counting matching lines, where Contains would only find one, lets a test tell a warning given
  // once from one that is repeated. The text may be just a part of the line.
  int LogCount(engine::LogLevel level, const std::string& text) const {
    int n = 0;
    for (const engine::LogLine& line : log_->lines())
      if (line.level == level && line.text.find(text) != std::string::npos) ++n;
    return n;
  }
  std::string Buffer() const { return engine::Prefs::GetString("moregame_buffer_v5.0.2"); }
};

// The marker keeps a header that is absent apart from one that is present with an empty value.
std::string Header(const MoreGameManager& m, const std::string& name) {
  for (const auto& [key, value] : m.httpHeader)
    if (key == name) return value;
  return "<none>";
}

TEST_F(MoreGame, InstanceIsTheLiveClientOrANewOneThatSurvivesLoads) {
  MoreGameManager* made = MoreGameManager::Instance();
  EXPECT_EQ(made->name(), "__moregamemanager__");
  EXPECT_EQ(made->gameObject()->scene(), engine().survivorScene());
  EXPECT_EQ(MoreGameManager::Instance(), made);
  // A client made by hand on another object takes over as the live one, even though the first was
  // created earlier and has not been destroyed here.
  auto* onHost = GameObject::Create("host")->AddComponent<MoreGameManager>();
  EXPECT_EQ(MoreGameManager::Instance(), onHost);
}

TEST_F(MoreGame, OnlyTheFirstSetupCountsAndItKeepsWhatItWasGiven) {
  MoreGameManager* m = MoreGameManager::Instance();
  auto icon = std::make_shared<const engine::Texture>(4, 4);
  std::vector<std::string> heard;
  // This form takes no key, so the key comes from the settings. The second call uses the form with
  // a key of its own, and its different key, device information and callbacks would show up below
  // if it had any effect.
  m->Setup(R"({"os": "Linux"})", icon, [&](const std::string& id) { heard.push_back("store " + id); },
           [&](const std::string& path) { heard.push_back("install " + path); },
           [&](bool on) { heard.push_back(on ? "full on" : "full off"); });
  m->Setup("other-key", R"({"os": "Other"})", nullptr, nullptr, nullptr, nullptr);
  Settle();

  EXPECT_TRUE(m->mHasSetup);
  EXPECT_EQ(m->appIcon, icon);
  EXPECT_EQ(m->deviceInfo, Json({{"os", "Linux"}}));
  ASSERT_EQ(m->httpHeader.size(), 4u);
  EXPECT_EQ(m->httpHeader[0], (std::pair<std::string, std::string>{"Content-Type", "application/json"}));
  EXPECT_EQ(Header(*m, "bundleId"), "com.tovgame.shooter");
  EXPECT_EQ(Header(*m, "version"), "v5.0.2");
  EXPECT_EQ(Header(*m, "apiKey"), kKey);
  EXPECT_EQ(m->mBufferPlayerPrefsKey, "moregame_buffer_v5.0.2");
  EXPECT_EQ(Launches(), 1u);
  // The callbacks are called through the client's own members, which shows that the first call's
  // functions are still held after the second call passed null ones.
  m->onPresentStoreProductView("42");
  m->onInstallApk("/tmp/a.apk");
  m->onShowFullScreenAds(true);
  EXPECT_EQ(heard, (std::vector<std::string>{"store 42", "install /tmp/a.apk", "full on"}));
}

// The device information is a JSON array that breaks off and the buffer is broken JSON. Neither
// may stop the launch: the device information falls back to an empty object, which is still sent,
// and the buffer is dropped with one warning.
TEST_F(MoreGame, BadDeviceInformationOrBufferIsDroppedAndTheClientStillStarts) {
  engine::Prefs::SetString("moregame_buffer_v5.0.2", "{not json");
  MoreGameManager* m = SetupClient("[1, 2");
  Settle();
  EXPECT_TRUE(m->mHasSetup);
  EXPECT_EQ(m->deviceInfo, Json::object());
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Warning, "not a JSON object"));
  EXPECT_EQ(LogCount(engine::LogLevel::Warning, "stored promotion ads do not read"), 1);
  EXPECT_EQ(Buffer(), "");
  ASSERT_EQ(Launches(), 1u);
  EXPECT_EQ(service_->Bodies(PromoService::kLaunch)[0], Json({{"deviceInfo", Json::object()}}));
}

// Clearing the settings removes the service's address. Set-up still completes, so the game needs
// no special case, but nothing is sent.
TEST_F(MoreGame, WithoutAServiceAddressThereIsNoPromotionAndNoComplaint) {
  engine::Settings::Clear();
  MoreGameManager* m = SetupClient();
  Settle();
  EXPECT_TRUE(m->mHasSetup);
  EXPECT_EQ(Launches(), 0u);
  EXPECT_FALSE(log_->Contains(engine::LogLevel::Warning, ""));
  EXPECT_FALSE(m->IsNativeReady());
}

TEST_F(MoreGame, AMissingKeySettingIsReportedByName) {
  engine::Settings::Clear();
  // The address is put back after the clearing, so the key is the one setting under test that is
  // missing.
  engine::Settings::Set(MoreGameManager::kHostSetting, service_->host());
  SetupClient();
  EXPECT_EQ(Header(*MoreGameManager::Instance(), "apiKey"), "");
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Warning, "setting 'promo.apiKey' is missing"));
}

TEST_F(MoreGame, TheServiceAddressMustBeHttpsOrLoopback) {
  // Two addresses fail on their scheme. The third is https but carries a query, so the right
  // scheme alone is not enough.
  for (const char* host : {"http://promo.example", "ftp://promo.example", "https://promo.example/?x=1"}) {
    RestartEngine();
    engine::Settings::Set(MoreGameManager::kHostSetting, host);
    SetupClient();
    EXPECT_TRUE(log_->Contains(engine::LogLevel::Warning, "is not an https address")) << host;
    // The address is a static member, so this also checks that nothing usable is left in it from
    // an earlier set-up.
    EXPECT_TRUE(MoreGameManager::api__AppLaunch.empty()) << host;
  }
  EXPECT_EQ(Launches(), 0u);
}

TEST_F(MoreGame, LaunchSendsTheHeaderSetAndMakesOneGroupPerNewSite) {
  // Three entries make two groups: the repeated name adds nothing, and the numeric site 12 becomes
  // the text "12". Groups keep the order in which the service listed them.
  service_->SetSites({{{"site", "Moregame_end"}, {"weight", 3}}, {{"site", 12}}, {{"site", "Moregame_end"}}});
  MoreGameManager* m = SetupClient(R"({"os": "Linux", "model": "desk"})");
  Settle();

  const auto launches = service_->Requests(PromoService::kLaunch);
  ASSERT_EQ(launches.size(), 1u);
  EXPECT_EQ(launches[0].method, "POST");
  EXPECT_EQ(launches[0].Header("Content-Type"), "application/json");
  EXPECT_EQ(launches[0].Header("bundleId"), "com.tovgame.shooter");
  EXPECT_EQ(launches[0].Header("version"), "v5.0.2");
  EXPECT_EQ(launches[0].Header("apiKey"), kKey);
  // The device information was given with os first and goes out with model first, because the
  // object is parsed and written again, not passed on as text.
  EXPECT_EQ(launches[0].body, R"({"deviceInfo":{"model":"desk","os":"Linux"}})");
  ASSERT_EQ(m->mAdGroups.size(), 2u);
  EXPECT_EQ(m->mAdGroups[0].first, "Moregame_end");
  EXPECT_EQ(m->mAdGroups[1].first, "12");
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Info, "success to get moregame data."));
  EXPECT_FALSE(log_->Contains(kKey));

  // Each new group asks for its ad in the next frame, naming its site as text.
  Frames(1);
  Settle();
  // The two fetches run side by side, so they may arrive in either order.
  std::vector<std::string> bodies;
  for (const auto& r : service_->Requests(PromoService::kAdList)) bodies.push_back(r.body);
  // Sorting makes the comparison independent of arrival order; the body for "12" comes first
  // because digits sort before capital letters.
  std::sort(bodies.begin(), bodies.end());
  EXPECT_EQ(bodies,
            (std::vector<std::string>{R"({"site":"12","deviceInfo":{"model":"desk","os":"Linux"}})",
                                      R"({"site":"Moregame_end","deviceInfo":{"model":"desk","os":"Linux"}})"}));
}

TEST_F(MoreGame, AFailedLaunchIsRetriedWithADoublingDelayUntilAnyAnswer) {
  service_->SetFault(PromoService::kLaunch, Fault::ServerError, 4);
  SetupClient();
  Settle();
  // Sent at 0, then after waits of 2, 4, 8 and 16 s; the fifth gets an answer.
  const float waits[] = {2, 4, 8, 16};
  // The 0.1 s moves the clock just past the first request. Each round then checks 0.1 s before the
  // next retry is due and again 0.1 s after it. For the 2 s wait that means looking at 0.1, 1.9
  // and 2.1 s.
  SettledSeconds(0.1f);
  for (size_t n = 0; n < 4; ++n) {
    EXPECT_EQ(Launches(), n + 1);
    SettledSeconds(waits[n] - 0.2f);
    EXPECT_EQ(Launches(), n + 1) << "too early after wait " << waits[n];
    SettledSeconds(0.2f);
  }
  EXPECT_EQ(Launches(), 5u);
  EXPECT_EQ(LogCount(engine::LogLevel::Info, "failed to get moregame data : "), 4);
  // After another failure the wait would have been 32 s, so 40 s without a sixth launch shows that
  // the answer ended the retries.
  SettledSeconds(40);
  EXPECT_EQ(Launches(), 5u);
}

// From 2 the delay doubles to 512, and the next step would be 1024, so it is held at 600. The 200
// steps also show that it stays there; unlimited doubling would overflow a float long before that.
TEST_F(MoreGame, RetryDelaysStopDoublingAtTenMinutes) {
  float delay = 2;
  for (int n = 0; n < 200; ++n) delay = MoreGameService::NextDelay(delay);
  EXPECT_EQ(delay, 600);
}

TEST_F(MoreGame, UnreadableOrRefusedLaunchRepliesWarnOnceAndAreNotRetried) {
  struct Case {
    Fault fault;
    const char* warning;
    size_t groups;
  };
  // The refusal's message contains a line break, which must appear in the log as a backslash and
  // an n so that it cannot start a line of its own. In the malformed case the two sites read
  // before the bad third entry still get their groups.
  const Case cases[] = {
      {Fault::Refusal, "failed to get moregame data : refused\\nforged line", 0},
      {Fault::NotJson, "failed to get moregame data : the reply is not JSON", 0},
      {Fault::NoCode, "failed to get moregame data : the reply.code is missing", 0},
      {Fault::NullData, "failed to get moregame data : the reply's data is not a list", 0},
      {Fault::Malformed, "failed to get moregame data : data[2].site is missing", 2},
      {Fault::Deep, "failed to get moregame data : the reply is not JSON", 0},
  };
  for (const Case& c : cases) {
    RestartEngine();
    service_->SetSites({{{"site", "a"}}, {{"site", "b"}}});
    service_->SetFault(PromoService::kLaunch, c.fault);
    // The service's record is not emptied between cases, so launches are counted from here. The 3
    // s wait goes beyond the first retry delay of 2 s, and a retry would make the difference two.
    const size_t before = Launches();
    MoreGameManager* m = SetupClient();
    SettledSeconds(3);
    EXPECT_EQ(LogCount(engine::LogLevel::Warning, c.warning), 1) << c.warning;
    EXPECT_EQ(m->mAdGroups.size(), c.groups) << c.warning;
    EXPECT_EQ(Launches(), before + 1) << c.warning;
    EXPECT_FALSE(log_->Contains("\nforged line"));
    log_->Clear();
  }
}

TEST_F(MoreGame, RepliesThatAreTooLargeCutShortOrRedirectedCountAsFailedRequests) {
  testsupport::LoopbackServer elsewhere;
  // This server would give a perfectly good launch answer. If the redirect were followed, the
  // launch would succeed and the second request expected below would not be sent.
  elsewhere.Route(PromoService::kLaunch, testsupport::LoopbackServer::Reply{200, R"({"code":0,"data":[]})"});
  service_->SetRedirectTarget(elsewhere.Url(PromoService::kLaunch));
  for (const Fault fault : {Fault::Huge, Fault::CutShort, Fault::Redirect}) {
    RestartEngine();
    service_->SetFault(PromoService::kLaunch, fault, 1);
    const size_t before = Launches();
    SetupClient();
    Settle();
    // Each fault covers one reply, and 2.1 s just passes the first retry delay, so a case makes
    // two launches: the failed one and its retry.
    SettledSeconds(2.1f);
    EXPECT_EQ(Launches(), before + 2) << static_cast<int>(fault);
  }
  // The key never travels to the redirect's host.
  EXPECT_TRUE(elsewhere.received().empty());
}

TEST_F(MoreGame, ASlowServiceIsWaitedFor) {
  OfferNative("Moregame_end");
  service_->SetFault(PromoService::kLaunch, Fault::Slow);
  MoreGameManager* m = SetupClient();
  Settle();
  // The launch answer only creates the group. These frames give it time to ask for its ad and
  // download the image.
  SettledSeconds(0.1f);
  EXPECT_TRUE(m->IsNativeReady("Moregame_end"));
}

TEST_F(MoreGame, ReadyAdsAreBufferedAndShowAfterARestartBeforeTheServiceAnswers) {
  OfferNative("Moregame_end");
  MoreGameManager* m = SetupClient();
  Settle();
  SettledSeconds(0.1f);
  ASSERT_TRUE(m->IsNativeReady("Moregame_end"));
  EXPECT_TRUE(m->IsNativeReady(""));
  EXPECT_FALSE(m->IsSplashReady("Moregame_end"));
  // The buffer is one object with the site names as keys and each ad's own JSON as the value.
  EXPECT_EQ(engine::ParseJson(Buffer(), false).value_or(nullptr)["Moregame_end"]["material"]["title"], "Space Farm");

  RestartEngine();
  // The launch gets no answer in this run, so an ad that is ready can only have come from the
  // buffer.
  service_->Hang(PromoService::kLaunch);
  m = SetupClient();
  EXPECT_TRUE(m->IsNativeReady("Moregame_end"));
  // Its media are in the cache, so nothing is downloaded again.
  Frames(3);
  // The one request is the download made before the restart.
  EXPECT_EQ(service_->Requests("/files/a.png").size(), 1u);

  // Displayed, it leaves the buffer at the end of the frame.
  m->FindGroup("Moregame_end")->Display();
  Frames(1);
  EXPECT_EQ(Buffer(), "");
}

TEST_F(MoreGame, ABufferedAdThatFailsTheChecksIsDroppedAndItsSiteFetchedAfresh) {
  Json ad = Ad("Native", Material({{{"url", "file:///etc/passwd"}, {"hash", "p"}}}));
  engine::Prefs::SetString("moregame_buffer_v5.0.2", Json({{"Moregame_end", ad}}).dump());
  OfferNative("Moregame_end");
  MoreGameManager* m = SetupClient();
  // This is checked before the launch is answered: the refused stored ad makes no group, and the
  // one that is ready further down comes from the service.
  EXPECT_TRUE(m->mAdGroups.empty());
  EXPECT_EQ(LogCount(engine::LogLevel::Warning, "material.images[0].url is not an https address"), 1);
  Settle();
  SettledSeconds(0.1f);
  EXPECT_TRUE(m->IsNativeReady("Moregame_end"));
}

TEST_F(MoreGame, ASiteTakenFromTheBufferKeepsItsAdUntilDisplayed) {
  OfferNative("Moregame_end");
  MoreGameManager* m = SetupClient();
  Settle();
  SettledSeconds(0.1f);
  RestartEngine();
  // The service now offers a different image, so the address of the image tells whether the group
  // still holds its stored ad or has fetched the new one.
  service_->SetAd("Moregame_end", Ad("Native", Material({ServeImage("b", 40, 20)})));
  m = SetupClient();
  SettledSeconds(1);
  // The one fetch dates from before the restart. A site restored from the buffer does not ask for
  // an ad until its current one has been displayed and released.
  EXPECT_EQ(service_->Requests(PromoService::kAdList).size(), 1u);
  MoreGameGroup* group = m->FindGroup("Moregame_end");
  EXPECT_EQ(group->material->images[0].url, service_->FileUrl("a.png"));
  group->Display();
  group->Release();
  SettledSeconds(0.1f);
  EXPECT_EQ(service_->Requests(PromoService::kAdList).size(), 2u);
  EXPECT_EQ(group->material->images[0].url, service_->FileUrl("b.png"));
}

TEST_F(MoreGame, OnlyAFewSitesAreKeptAndTheRestRefusedWithOneWarning) {
  std::vector<Json> sites;
  // This name is one byte over the limit and comes first in the list. It must be refused without
  // taking up a place, so the first group is site0.
  sites.push_back({{"site", std::string(MoreGameRules::kMaxSiteNameBytes + 1, 'n')}});
  for (int i = 0; i < 3000; ++i) sites.push_back({{"site", "site" + std::to_string(i)}});
  service_->SetSites(sites);
  MoreGameManager* m = SetupClient();
  Settle();
  ASSERT_EQ(m->mAdGroups.size(), MoreGameRules::kMaxSites);
  EXPECT_EQ(m->mAdGroups[0].first, "site0");
  EXPECT_EQ(LogCount(engine::LogLevel::Warning, "2997 named promotion sites refused"), 1);
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Info, "success to get moregame data."));
}

TEST_F(MoreGame, AnAdOverItsSizeCapIsRefusedAndNeverStored) {
  Json material = Material({ServeImage("a", 8, 8)});
  // The description alone is as long as the whole ad may be, so the other fields push the ad over
  // the cap. It is refused before anything is kept: no data, no entry in the buffer and no image
  // request.
  material["description"] = std::string(MoreGameRules::kMaxAdBytes, 'd');
  service_->SetSites({{{"site", "Moregame_end"}}});
  service_->SetAd("Moregame_end", Ad("Native", material));
  MoreGameManager* m = SetupClient();
  Settle();
  SettledSeconds(0.1f);
  MoreGameGroup* group = m->FindGroup("Moregame_end");
  ASSERT_TRUE(group);
  EXPECT_EQ(group->state(), MoreGameState::Processing);
  EXPECT_TRUE(group->data.is_null());
  EXPECT_EQ(LogCount(engine::LogLevel::Warning, "it is refused"), 1);
  EXPECT_EQ(Buffer(), "");
  EXPECT_TRUE(service_->Requests("/files/a.png").empty());
}

TEST_F(MoreGame, TheBufferIsWrittenOnceAtTheEndOfTheFrameInWhichAdsChanged) {
  OfferNative("Moregame_end");
  MoreGameManager* m = SetupClient();
  Settle();
  SettledSeconds(0.1f);
  // The first run provides an ad whose image is already cached. Copies of it under other names are
  // therefore ready as soon as they are read.
  const Json ad = engine::ParseJson(Buffer(), false).value_or(nullptr)["Moregame_end"];
  ASSERT_TRUE(ad.is_object());
  RestartEngine();
  // Four stored ads whose media are cached all become ready during the set-up.
  Json stored = Json::object();
  for (const char* site : {"s1", "s2", "s3", "s4"}) stored[site] = ad;
  // The indented form holds the same data as the client's compact one but different text. Any
  // write by the client changes it, so the buffer still being equal after set-up shows that four
  // ads becoming ready did not write at once.
  const std::string spaced = stored.dump(2);
  engine::Prefs::SetString("moregame_buffer_v5.0.2", spaced);
  service_->Hang(PromoService::kLaunch);
  m = SetupClient();
  EXPECT_TRUE(m->IsNativeReady("s4"));
  EXPECT_EQ(Buffer(), spaced);
  Frames(1);
  EXPECT_EQ(Buffer(), stored.dump());
}

TEST_F(MoreGame, AStoredBufferOverItsCapIsDroppedUnread) {
  OfferNative("Moregame_end");
  Json stored = Json::object();
  // Ten addresses of 60,000 characters come to more than 600,000 bytes. The assertion below keeps
  // the test honest if the cap is ever raised above that.
  for (int i = 0; i < 10; ++i)
    stored["s" + std::to_string(i)] = Ad("Native", Material({{{"url", "https://cdn.example/" + std::string(60000, 'u')},
                                                               {"hash", "h" + std::to_string(i)}}}));
  ASSERT_GT(stored.dump().size(), MoreGameRules::kMaxBufferBytes);
  engine::Prefs::SetString("moregame_buffer_v5.0.2", stored.dump());
  MoreGameManager* m = SetupClient();
  // Every stored ad goes, not just those beyond the cap, and the saved text is cleared so that the
  // next start does not meet it again.
  EXPECT_TRUE(m->mAdGroups.empty());
  EXPECT_EQ(LogCount(engine::LogLevel::Warning, "they are dropped"), 1);
  EXPECT_EQ(Buffer(), "");
  // The service's sites still get their groups.
  Settle();
  SettledSeconds(0.1f);
  EXPECT_TRUE(m->IsNativeReady("Moregame_end"));
}

}  // namespace
}  // namespace promotest
