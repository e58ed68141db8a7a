// The remote configuration: its request through the real HTTP client to a
// loopback server, the retries, the typed getters and the switches it sets.

#include <chrono>
#include <climits>
#include <functional>
#include <thread>

#include "BridgeFixture.h"
#include "engine/platform/HttpService.h"
#include "engine/platform/Settings.h"
#include "support/FakeHttp.h"
#include "support/LoopbackServer.h"

namespace shelltest {
namespace {

using testsupport::LoopbackServer;
using Clock = std::chrono::steady_clock;

constexpr const char* kPath = "/api/game/v1/config/cloudconfig/com.tovgame.shooter";


// The bridge is made by each test, once the server is set up.
class RemoteConfig : public BridgeTest {
 protected:
  // Calls EngineTest's set-up directly, past BridgeTest's, so app_ is left for Start to create.
  // The native answers and the subscriptions must be in place before that.
  void SetUp() override {
    testsupport::EngineTest::SetUp();
    native_ = testsupport::FakeNative::Install();
    native_->Answer(kUBridge, "GetTag", std::string("zo_an"));
    // Native code reports an interstitial as available, so a later false can only come from the
    // remote switch.
    native_->Answer(kUBridge, "IsInterstitialAdAvailableForTag", true);
    Subscribe();
  }
  // Again after a restart, which clears the process's events.
  void Subscribe() {
    TovApplication::onGetRemoteParamsCompleted.Add(this, [this] { ++completed; });
    TovApplication::onGetRemoteParamsFailed.Add(this, [this] { ++failed; });
    TovApplication::onGetRemoteParamsError.Add(this, [this] { ++errors; });
  }
  void Start(const std::string& host) {
    // The host has to be set before the component is added, which reads it and sends the first
    // request at once.
    engine::Settings::Set("remoteConfig.host", host);
    app_ = engine::GameObject::Create("bridge")->AddComponent<TovApplicationImp>();
  }
  void Serve(LoopbackServer::Reply reply) {
    server_.Route(kPath, std::move(reply));
    Start(server_.Url(""));
  }
  // Steps frames, giving the server real time, until the condition holds.
  bool RunUntil(const std::function<bool()>& condition, float limitSeconds = 10) {
    // The limit counts real time, while each frame moves game time by kDt. At 64 frames to the
    // second an 8-second retry delay is 512 frames, which with the sleep below takes at least 0.1
    // real seconds.
    const auto end = Clock::now() + std::chrono::milliseconds(static_cast<int>(limitSeconds * 1000));
    while (!condition() && Clock::now() < end) {
      Frames(1);
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
    return condition();
  }
  bool Answered() {
    return RunUntil([this] { return completed + failed + errors > 0; });
  }
  int Warnings(std::string_view part) const {
    int n = 0;
    for (const auto& line : log_->lines())
      if (line.level == engine::LogLevel::Warning && line.text.find(part) != std::string::npos) ++n;
    return n;
  }

  LoopbackServer server_;
  int completed = 0, failed = 0, errors = 0;
};

TEST_F(RemoteConfig, RefusedConnectionsAreRetriedAfterTwoFourAndEightSeconds) {
  Start("http://127.0.0.1:" + std::to_string(LoopbackServer::FreePort()));
  for (int delay : {2, 4, 8}) {
    const int before = failed;
    ASSERT_TRUE(RunUntil([&] { return failed > before; }));
    EXPECT_EQ(Warnings("failed to get cloud data com.tovgame.shooter?tag=zo_an, retry after " +
                       std::to_string(delay) + " seconds"),
              1);
  }
  // Each failure waits the current delay and doubles the next: 2, 4 and 8 have been used, which
  // leaves 16.
  EXPECT_EQ(app_->mNextRequestRemoteParamsTime, 16);
  EXPECT_EQ(completed, 0);
}

TEST_F(RemoteConfig, ErrorStatusesAreRetriedAndTheFirstDocumentIsKept) {
  int served = 0;
  server_.Route(kPath, [&](const LoopbackServer::Request&) {
    return ++served < 3 ? LoopbackServer::Reply{503, "busy"} : LoopbackServer::Reply{200, R"({"ads": false})"};
  });
  Start(server_.Url(""));
  ASSERT_TRUE(RunUntil([&] { return completed == 1; }, 20));
  EXPECT_EQ(failed, 2);
  EXPECT_EQ(Warnings("retry after 2 seconds"), 1);
  EXPECT_EQ(Warnings("retry after 4 seconds"), 1);
  EXPECT_EQ(app_->mNextRequestRemoteParamsTime, 8);  // not reset by the success
  EXPECT_FALSE(app_->CanAdsByRemote);
  // No further request after a parsed document.
  Seconds(20);
  // Twenty seconds outlast the 8-second delay that was next in line, so a retry would have shown.
  EXPECT_EQ(served, 3);
  // The remote switch keeps every ad off.
  app_->ShowBanner(false);
  EXPECT_FALSE(app_->IsInterstitialAdAvailable());
  EXPECT_FALSE(app_->IsIncentivizedAdAvailable());
  EXPECT_FALSE(app_->IsNativeAdReady());
  EXPECT_EQ(native_->Count("ShowBanner") + native_->Count("IsInterstitialAdAvailableForTag"), 0);
}

TEST_F(RemoteConfig, GettersTakeAValueOnlyInTheirOwnKind) {
  Serve({200, R"({
    "adClickInterval": 2, "adClickInterval2": 2.0, "exp": 1e2,
    "gameResultRewardMultiple": 4.5, "signinRewardMultiple": "4", "n": 7, "big": 3000000000, "neg": -5,
    "cheating": true, "falsy": 0, "name": "zo", "nothing": null
  })"});
  ASSERT_TRUE(Answered());
  ASSERT_EQ(completed, 1);
  // Lowest, highest and default. The defaults, 1 for floats and 3 for integers, differ from every
  // number in the document, so getting one back means the value was not taken.
  const engine::ValueRange<float> anyFloat{-1e9f, 1e9f, 1};
  const engine::ValueRange<int32_t> anyInt{INT32_MIN, INT32_MAX, 3};
  // A number written without fraction or exponent is an integer and is not taken as a float: 2
  // gives the default 1, while 2.0 and 1e2 are floats.
  EXPECT_FLOAT_EQ(app_->GetRemoteFloat("adClickInterval", anyFloat), 1);
  EXPECT_FLOAT_EQ(app_->GetRemoteFloat("adClickInterval2", anyFloat), 2);
  EXPECT_FLOAT_EQ(app_->GetRemoteFloat("exp", anyFloat), 100);
  EXPECT_EQ(app_->GetRemoteInt("exp", anyInt), 3);
  EXPECT_EQ(app_->GetRemoteInt("gameResultRewardMultiple", anyInt), 3);
  EXPECT_EQ(app_->GetRemoteInt("signinRewardMultiple", anyInt), 3);
  EXPECT_EQ(app_->GetRemoteInt("n", anyInt), 7);
  EXPECT_EQ(app_->GetRemoteInt("neg", anyInt), -5);
  EXPECT_EQ(app_->GetRemoteInt("big", anyInt), INT32_MAX) << "past 32 bits: the nearest bound";
  EXPECT_FLOAT_EQ(app_->GetRemoteFloat("n", anyFloat), 1);
  EXPECT_TRUE(app_->GetRemoteBool("cheating", false));
  // 0 is a number, not a boolean, so the default true comes back.
  EXPECT_TRUE(app_->GetRemoteBool("falsy", true));
  EXPECT_EQ(app_->GetRemoteString("name", "-"), "zo");
  EXPECT_EQ(app_->GetRemoteString("n", "-"), "-");
  EXPECT_EQ(app_->GetRemoteString("nothing", "-"), "-");
  EXPECT_EQ(app_->GetRemoteInt("missing", {0, 99999, 99999}), 99999);
  EXPECT_TRUE(app_->CanAdsByRemote);
}

TEST_F(RemoteConfig, AnEmptyDocumentKeepsTheDefaultsAndStillCompletes) {
  Serve({200, "{}"});
  ASSERT_TRUE(Answered());
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(app_->GetRemoteOriginalJsonData().has_value());
  EXPECT_TRUE(app_->GetRemoteBool("ads", true));
  EXPECT_EQ(app_->GetRemoteInt("gameResultRewardMultiple", {1, 100, 3}), 3);
}

TEST_F(RemoteConfig, ABodyThatIsNotAnObjectIsAParseErrorWithoutRetry) {
  std::string deep;
  // Opens 200 nested objects, closed again below: the text is well formed, so only its depth makes
  // the parser refuse it.
  for (int i = 0; i < 200; ++i) deep += R"({"a":)";
  deep += "1" + std::string(200, '}');
  for (const std::string& body : {std::string("[1, 2]"), std::string("not json"), deep}) {
    SCOPED_TRACE(body.substr(0, 12));
    RestartEngine();
    native_ = testsupport::FakeNative::Install();
    Subscribe();
    errors = 0;
    int served = 0;
    server_.Route(kPath, [&served, body](const LoopbackServer::Request&) {
      ++served;
      return LoopbackServer::Reply{200, body};
    });
    Start(server_.Url(""));
    // The switch is on by default, so only a changed value can show that the error leaves it
    // alone.
    app_->CanAdsByRemote = false;  // kept through a parse error
    ASSERT_TRUE(Answered());
    EXPECT_EQ(errors, 1);
    EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "cloud data parse error:"));
    EXPECT_FALSE(app_->GetRemoteOriginalJsonData().has_value());
    EXPECT_FALSE(app_->CanAdsByRemote);
    Seconds(10);
    // Ten seconds would cover a first retry after 2 seconds and a second one 4 seconds later.
    EXPECT_EQ(served, 1);
  }
}

TEST_F(RemoteConfig, AReplyOverOneMebibyteIsRefusedAndRetried) {
  std::string body = R"({"ads": false, "pad": ")";
  // Pads to 2^20 - 1 bytes, then the closing quote and brace make 2^20 + 1, one byte over the
  // limit.
  body += std::string((1 << 20) - body.size() - 1, 'x') + "\"}";
  Serve({200, body});
  ASSERT_TRUE(Answered());
  EXPECT_EQ(failed, 1);
  EXPECT_EQ(completed, 0);
  EXPECT_TRUE(app_->CanAdsByRemote);
  EXPECT_FALSE(app_->GetRemoteOriginalJsonData().has_value());
  EXPECT_EQ(Warnings("retry after 2 seconds"), 1);
}

TEST_F(RemoteConfig, GameRunFalseQuitsTheApplication) {
  Serve({200, R"({"game_run": false})"});
  bool running = true;
  const auto end = Clock::now() + std::chrono::seconds(10);
  while (running && Clock::now() < end) {
    // Step is called directly because its false result is the sign of the quit.
    running = engine().Step(kDt);
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
  EXPECT_FALSE(running);
  EXPECT_EQ(completed, 1);
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, std::string(52, '#')));
}

TEST_F(RemoteConfig, ARedirectToAPlainHttpHostElsewhereIsAFailedRequest) {
  LoopbackServer elsewhere("127.0.0.2");
  // Following the redirect would fetch a document that ends the game, which the Step check at the
  // end of each pass would notice.
  elsewhere.Route(kPath, LoopbackServer::Reply{200, R"({"game_run": false})"});
  // Redirect statuses are refused; any other 3xx is a reply that is not the configuration.
  for (const int status : {300, 301, 302, 303, 304, 305, 306, 307, 308, 399}) {
    SCOPED_TRACE(status);
    RestartEngine();
    native_ = testsupport::FakeNative::Install();
    native_->Answer(kUBridge, "GetTag", std::string("zo_an"));
    Subscribe();
    // Answered looks at the sum of these, so a count left from the last status would end its wait
    // at once.
    completed = failed = errors = 0;
    server_.Route(kPath, LoopbackServer::Reply{status, "", "text/plain", {{"Location", elsewhere.Url(kPath)}}});
    Start(server_.Url(""));
    ASSERT_TRUE(Answered());
    EXPECT_EQ(failed, 1);
    EXPECT_EQ(completed + errors, 0);
    EXPECT_EQ(Warnings("retry after 2 seconds"), 1);
    log_->Clear();
    // The redirect's host never decides whether the game runs.
    EXPECT_TRUE(engine().Step(kDt));
  }
  EXPECT_TRUE(elsewhere.received().empty());
}

TEST_F(RemoteConfig, AFailingSubscriberNeitherDropsTheDocumentNorStopsTheOthers) {
  // The fixture's own subscriber is removed and added again after the throwing one, so that the
  // throwing one comes first.
  TovApplication::onGetRemoteParamsCompleted.Clear();
  TovApplication::onGetRemoteParamsCompleted.Add(&failed, [] { throw std::runtime_error("subscriber broke"); });
  TovApplication::onGetRemoteParamsCompleted.Add(this, [this] { ++completed; });
  Serve({200, R"({"n": 4})"});
  ASSERT_TRUE(Answered());
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(errors, 0);
  EXPECT_EQ(app_->GetRemoteInt("n", {0, 10, 0}), 4);
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "subscriber broke"));
}

// The address as the request is made, through the fake transport.
class RemoteRequest : public RemoteConfig {
 protected:
  void SetUp() override {
    RemoteConfig::SetUp();
    http_ = &testsupport::FakeHttp::Install();
  }
  testsupport::FakeHttp* http_ = nullptr;
};

TEST_F(RemoteRequest, TheAppTagIsEscapedInTheQuery) {
  // Replaces the tag from SetUp with characters that would break the query if sent as they are: &
  // would start another parameter and # would cut the rest off as a fragment.
  native_->Answer(kUBridge, "GetTag", std::string("zo an&x=1#/"));
  Start("https://config.example.test/");
  ASSERT_EQ(http_->requests().size(), 1u);
  const auto& data = http_->requests()[0].data;
  // The host ends in a slash and the path begins with one, yet the address has a single slash
  // between them.
  EXPECT_EQ(data.url, "https://config.example.test/api/game/v1/config/cloudconfig/com.tovgame.shooter?tag=zo%20an%26x%3D1%23%2F");
  EXPECT_TRUE(data.headers.empty());
}

TEST_F(RemoteRequest, EachRetryIsMadeWhenItsDelayHasPassed) {
  Start("https://config.example.test");
  for (int delay : {2, 4, 8, 16}) {
    const size_t sent = http_->requests().size();
    http_->Fail(sent - 1, engine::HttpFailure::Connection);
    // One frame delivers the failure and starts the delay. For a delay of 2, the next 127 frames
    // send nothing and the 128th sends the retry, at 64 frames to the second.
    Frames(1);
    Frames(delay * 64 - 1);
    EXPECT_EQ(http_->requests().size(), sent) << delay;
    Frames(1);
    EXPECT_EQ(http_->requests().size(), sent + 1) << delay;
  }
  http_->Respond(4, 200, "{}");
  Frames(1);
  EXPECT_EQ(completed, 1);
  EXPECT_EQ(app_->mNextRequestRemoteParamsTime, 32);
}

TEST_F(RemoteRequest, TheRetryDelaySaturatesInsteadOfOverflowing) {
  Start("https://config.example.test");
  // The smallest delay that overflows when doubled: 1'073'741'824 times 2 is 2'147'483'648, one
  // more than INT_MAX.
  app_->mNextRequestRemoteParamsTime = INT_MAX / 2 + 1;
  http_->Fail(0, engine::HttpFailure::Connection);
  Frames(2);
  EXPECT_EQ(app_->mNextRequestRemoteParamsTime, INT_MAX);
  // The scheduled retry is over a billion seconds off, so the next request is made by hand. A
  // timeout then finds the delay at INT_MAX and leaves it there.
  app_->RequestRemoteParams();
  http_->Fail(1, engine::HttpFailure::TimedOut);
  Frames(2);
  EXPECT_EQ(app_->mNextRequestRemoteParamsTime, INT_MAX);
  EXPECT_EQ(failed, 2);
}

TEST_F(RemoteRequest, NoRequestWithoutASecureAddress) {
  // Plain http is taken for the loopback server in the tests above but refused for a named host.
  Start("http://config.example.test");
  EXPECT_TRUE(http_->requests().empty());
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Error, "https"));
  RestartEngine();
  testsupport::FakeNative::Install();
  http_ = &testsupport::FakeHttp::Install();
  engine::Settings::Clear();
  // Start would set the host again, so the bridge is created without it.
  app_ = engine::GameObject::Create("bridge")->AddComponent<TovApplicationImp>();
  EXPECT_TRUE(http_->requests().empty());
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Warning, "setting 'remoteConfig.host' is missing"));
}

}  // namespace
}  // namespace shelltest
