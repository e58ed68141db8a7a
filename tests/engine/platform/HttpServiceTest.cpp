#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Time.h"
#include "engine/platform/FileStore.h"
#include "engine/platform/HttpRequest.h"
#include "engine/platform/HttpService.h"
#include "support/EngineTest.h"
#include "support/FakeHttp.h"

namespace platformtest {
using engine::HttpFailure;
using engine::HttpMethod;
using engine::HttpRequest;
using engine::HttpResult;
using engine::LogLevel;
using engine::Time;
using testsupport::FakeHttp;
namespace fs = std::filesystem;

class UpdateProbe : public engine::Behaviour {
 public:
  int64_t lastUpdate = 0;
  void Update() override { lastUpdate = Time::frameCount(); }
};

std::string ReadFile(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Leftover part files of downloads in a folder.
int PartFiles(const fs::path& folder) {
  int count = 0;
  for (const auto& entry : fs::directory_iterator(folder))
    if (entry.path().filename().string().find(".part-") != std::string::npos) ++count;
  return count;
}

class HttpServiceTest : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    http_ = &FakeHttp::Install();
  }
  std::shared_ptr<HttpRequest> SendGet(const std::string& url) {
    auto request = HttpRequest::Get(url);
    request->Send();
    return request;
  }
  FakeHttp* http_ = nullptr;
};

TEST_F(HttpServiceTest, RequestsCarryTheirMethodUrlHeadersBodyAndTimeouts) {
  auto post = HttpRequest::Post("https://api.example.com/v5/adList", R"({"page":1})");
  post->SetHeader("apiKey", "k1").SetHeader("APIKEY", "k2").SetHeader("version", "1.2");
  post->SetConnectTimeout(3).SetTimeout(20);
  post->Send();
  SendGet("https://api.example.com/config?tag=a");

  ASSERT_EQ(http_->requests().size(), 2u);
  const engine::HttpRequestData& sent = http_->requests()[0].data;
  EXPECT_EQ(sent.method, HttpMethod::Post);
  EXPECT_EQ(sent.url, "https://api.example.com/v5/adList");
  EXPECT_EQ(sent.body, R"({"page":1})");
  // A header set twice under any letter case keeps one entry, the last value.
  EXPECT_EQ(sent.headers, (engine::HttpHeaders{{"Content-Type", "application/json"}, {"apiKey", "k2"}, {"version", "1.2"}}));
  EXPECT_EQ(sent.connectTimeout, 3);
  EXPECT_EQ(sent.timeout, 20);
  EXPECT_EQ(http_->requests()[1].data.method, HttpMethod::Get);
  // A caller that sets no time-out still gets one.
  EXPECT_EQ(http_->requests()[1].data.timeout, engine::kHttpDefaultTimeout);
  EXPECT_GT(engine::kHttpDefaultTimeout, 0);
  EXPECT_TRUE(post->sent());
  EXPECT_FALSE(post->done());
}

TEST_F(HttpServiceTest, HeadersThatWouldBreakTheRequestAreRefusedWithoutLoggingTheirValue) {
  const std::vector<std::pair<std::string, std::string>> bad{
      {"X-A\r\nInjected", "v"}, {"X-B", "secret\r\nInjected: 1"}, {"", "v"}, {"Has:Colon", "v"}, {"X-C", "a\nb"}};
  auto request = HttpRequest::Get("http://example.com/");
  for (const auto& [name, value] : bad) request->SetHeader(name, value);
  request->SetHeader("X-Fine", "tab\tinside");
  request->Send();
  EXPECT_EQ(http_->requests()[0].data.headers, (engine::HttpHeaders{{"X-Fine", "tab\tinside"}}));
  EXPECT_EQ(log_->Count(LogLevel::Error), static_cast<int>(bad.size()));
  EXPECT_FALSE(log_->Contains("secret"));
}

TEST_F(HttpServiceTest, CompletionsRunInTheDeliveryStepInTheOrderAnsweredAndUnansweredOnesWait) {
  auto* probe = engine::GameObject::Create("probe")->AddComponent<UpdateProbe>();
  std::vector<std::string> completed;
  std::vector<std::shared_ptr<HttpRequest>> requests;
  for (int i = 0; i < 3; ++i) {
    auto r = HttpRequest::Get("http://example.com/" + std::to_string(i));
    r->OnComplete([&completed, probe, i](HttpRequest& done) {
      // Frame N's completion runs before frame N's Update.
      completed.push_back(std::to_string(i) + ":" + done.body() + "@" + std::to_string(Time::frameCount()) +
                          "/" + std::to_string(probe->lastUpdate));
    });
    r->Send();
    requests.push_back(r);
  }
  Frames(3);
  http_->Respond(2, 200, "two");
  http_->Respond(0, 200, "zero");
  EXPECT_TRUE(completed.empty());
  Frames(1);
  EXPECT_EQ(completed, (std::vector<std::string>{"2:two@4/3", "0:zero@4/3"}));
  Frames(100);
  EXPECT_FALSE(requests[1]->done());
  EXPECT_EQ(requests[1]->result(), HttpResult::InProgress);
  EXPECT_EQ(http_->pending(), 1u);
  EXPECT_EQ(engine::HttpService::Current().inFlight(), 1u);
}

TEST_F(HttpServiceTest, ResultsFollowTheStatusAndTheFailure) {
  struct Case {
    FakeHttp::Answer answer;
    HttpResult result;
    int status;
    std::string error;
  };
  const std::vector<Case> cases{
      {{200, "ok"}, HttpResult::Success, 200, ""},
      {{304, ""}, HttpResult::Success, 304, ""},
      {{404, "missing"}, HttpResult::ProtocolError, 404, "HTTP 404"},
      {{503, ""}, HttpResult::ProtocolError, 503, "HTTP 503"},
      {{0, "", {}, HttpFailure::Connection, "Could not connect"}, HttpResult::ConnectionError, 0, "Could not connect"},
      {{0, "", {}, HttpFailure::TimedOut, "Timeout was reached"}, HttpResult::TimedOut, 0, "Timeout was reached"},
  };
  for (size_t i = 0; i < cases.size(); ++i) {
    auto request = SendGet("http://example.com/case");
    http_->Respond(i, cases[i].answer);
    Frames(1);
    SCOPED_TRACE(i);
    EXPECT_TRUE(request->done());
    EXPECT_EQ(request->result(), cases[i].result);
    EXPECT_EQ(request->ok(), cases[i].result == HttpResult::Success);
    EXPECT_EQ(request->status(), cases[i].status);
    EXPECT_EQ(request->error(), cases[i].error);
    // Error bodies are kept: services explain failures in them.
    EXPECT_EQ(request->body(), cases[i].answer.body);
  }
}

TEST_F(HttpServiceTest, ABodyLargerThanTheLimitIsAFailureAndNothingOfItIsKept) {
  const engine::FileStore store(dataDir_);
  struct Case {
    const char* what;
    std::string body;
    engine::HttpHeaders headers;
    bool toFile;
    HttpResult result;
  };
  const std::vector<Case> cases{
      {"announced larger", std::string(11, 'x'), {}, false, HttpResult::DataError},
      {"announced smaller, more arrives", std::string(11, 'x'), {{"Content-Length", "4"}}, false,
       HttpResult::DataError},
      {"to a file", std::string(11, 'x'), {}, true, HttpResult::DataError},
      {"exactly the limit", std::string(10, 'x'), {}, false, HttpResult::Success},
  };
  http_->SetChunkSize(4);
  for (size_t i = 0; i < cases.size(); ++i) {
    SCOPED_TRACE(cases[i].what);
    auto request = HttpRequest::Get("http://example.com/big");
    request->SetMaxBodySize(10);
    if (cases[i].toFile) request->SetDownloadFile(store, "big.bin");
    request->Send();
    http_->Respond(i, {200, cases[i].body, cases[i].headers});
    Frames(1);
    EXPECT_EQ(request->result(), cases[i].result);
    EXPECT_EQ(request->ok(), cases[i].result == HttpResult::Success);
    if (cases[i].result == HttpResult::DataError) {
      EXPECT_EQ(request->error(), "response body larger than 10 bytes");
      EXPECT_EQ(request->body(), "");
    } else {
      EXPECT_EQ(request->body(), cases[i].body);
    }
  }
  EXPECT_FALSE(fs::exists(dataDir_ / "big.bin"));
  EXPECT_EQ(PartFiles(dataDir_), 0);
}

TEST_F(HttpServiceTest, ResponseHeadersAndProgressAreReported) {
  std::vector<std::pair<uint64_t, uint64_t>> progress;
  auto request = HttpRequest::Get("http://example.com/media");
  request->OnProgress([&](uint64_t received, uint64_t total) { progress.emplace_back(received, total); });
  request->Send();
  http_->SetChunkSize(3);
  http_->Respond(0, 200, "0123456789", {{"X-Reply", "yes"}, {"Content-Length", "10"}});
  Frames(1);
  EXPECT_EQ(request->responseHeader("x-reply"), "yes");
  EXPECT_EQ(request->responseHeader("missing"), "");
  EXPECT_EQ(request->bytesReceived(), 10u);
  EXPECT_EQ(request->bytesTotal(), 10u);
  ASSERT_FALSE(progress.empty());
  EXPECT_EQ(progress.back(), (std::pair<uint64_t, uint64_t>{10, 10}));
}

engine::Routine AwaitReply(std::shared_ptr<HttpRequest> request, std::vector<std::string>& out) {
  out.push_back("sent@" + std::to_string(Time::frameCount()));
  co_await request->Wait();
  out.push_back(request->body() + "@" + std::to_string(Time::frameCount()));
}

TEST_F(HttpServiceTest, ARoutineWaitsForTheReplyAndResumesInTheFrameItArrives) {
  auto* owner = engine::GameObject::Create("owner")->AddComponent<UpdateProbe>();
  std::vector<std::string> steps;
  auto request = SendGet("http://example.com/config");
  owner->StartCoroutine(AwaitReply(request, steps));
  Frames(5);
  EXPECT_EQ(steps, std::vector<std::string>{"sent@0"});
  http_->Respond(0, 200, "reply");
  Frames(1);
  EXPECT_EQ(steps, (std::vector<std::string>{"sent@0", "reply@6"}));
}

TEST_F(HttpServiceTest, AbortEndsAtOnceCallsBackInTheNextDeliveryAndIgnoresALateAnswer) {
  int calls = 0;
  auto first = HttpRequest::Get("http://example.com/a");
  auto second = HttpRequest::Get("http://example.com/b");
  first->OnComplete([&](HttpRequest& r) {
    ++calls;
    EXPECT_EQ(r.result(), HttpResult::Aborted);
  });
  // Aborting another request from a callback is safe.
  second->OnComplete([&](HttpRequest&) { first->Abort(); });
  first->Send();
  second->Send();
  http_->Respond(1, 200);
  Frames(1);
  EXPECT_TRUE(first->done());
  EXPECT_EQ(first->result(), HttpResult::Aborted);
  EXPECT_TRUE(http_->requests()[0].cancelled);
  EXPECT_EQ(calls, 0);
  Frames(1);
  EXPECT_EQ(calls, 1);
  http_->Respond(0, 200, "late");
  Frames(3);
  EXPECT_EQ(calls, 1);
  EXPECT_EQ(first->body(), "");
  first->Abort();
  Frames(1);
  EXPECT_EQ(calls, 1);
}

TEST_F(HttpServiceTest, DownloadsAreRenamedIntoPlaceOnlyOnSuccess) {
  const engine::FileStore store(dataDir_);
  const fs::path folder = dataDir_ / "media";
  auto good = HttpRequest::Get("http://example.com/good");
  good->SetDownloadFile(store, fs::path(folder.filename()) / "good.bin").Send();
  auto missing = HttpRequest::Get("http://example.com/missing");
  missing->SetDownloadFile(store, fs::path(folder.filename()) / "missing.bin").Send();
  auto cut = HttpRequest::Get("http://example.com/cut");
  cut->SetDownloadFile(store, fs::path(folder.filename()) / "cut.bin").Send();
  http_->SetChunkSize(1000);
  const std::string payload(5000, 'p');
  http_->Respond(0, 200, payload);
  http_->Respond(1, 404, "not here");
  Frames(1);
  EXPECT_EQ(good->result(), HttpResult::Success);
  EXPECT_EQ(ReadFile(folder / "good.bin"), payload);
  EXPECT_TRUE(good->body().empty());
  EXPECT_EQ(missing->result(), HttpResult::ProtocolError);
  EXPECT_FALSE(fs::exists(folder / "missing.bin"));
  // An unfinished download has only its part file, never the final name.
  EXPECT_FALSE(fs::exists(folder / "cut.bin"));
  EXPECT_EQ(PartFiles(folder), 1);
  http_->Fail(2, HttpFailure::Connection, "reset by peer");
  Frames(1);
  EXPECT_EQ(cut->result(), HttpResult::ConnectionError);
  EXPECT_FALSE(fs::exists(folder / "cut.bin"));
  EXPECT_EQ(PartFiles(folder), 0);
}

TEST_F(HttpServiceTest, ADownloadThatCannotBeWrittenFailsAsADataError) {
  const engine::FileStore store(dataDir_);
  // A file where the download's folder should be.
  std::ofstream(dataDir_ / "blocker") << "x";
  bool called = false;
  auto request = HttpRequest::Get("http://example.com/x");
  request->SetDownloadFile(store, fs::path("blocker") / "x.bin").OnComplete([&](HttpRequest&) { called = true; });
  request->Send();
  EXPECT_TRUE(http_->requests().empty());
  EXPECT_EQ(request->result(), HttpResult::DataError);
  Frames(1);
  EXPECT_TRUE(called);
}

TEST_F(HttpServiceTest, RequestsStillRunningWhenTheEngineEndsAreAbortedWithoutCallingBack) {
  const engine::FileStore store(dataDir_);
  bool called = false;
  auto request = HttpRequest::Get("http://example.com/slow");
  // Capturing the request in its own callback must not keep it alive forever.
  request->SetDownloadFile(store, "slow.bin").OnComplete([&called, request](HttpRequest&) { called = true; });
  request->Send();
  std::weak_ptr<HttpRequest> watch = request;
  Frames(1);
  RestartEngine();
  EXPECT_TRUE(request->done());
  EXPECT_EQ(request->result(), HttpResult::Aborted);
  EXPECT_FALSE(called);
  EXPECT_EQ(PartFiles(dataDir_), 0);
  request.reset();
  EXPECT_TRUE(watch.expired());
}

TEST_F(HttpServiceTest, ACallbackThatThrowsIsLoggedAndTheOthersStillRun) {
  bool secondRan = false;
  auto first = HttpRequest::Get("http://example.com/1");
  first->OnComplete([](HttpRequest&) { throw std::runtime_error("bad reply handler"); });
  first->Send();
  auto second = HttpRequest::Get("http://example.com/2");
  second->OnComplete([&](HttpRequest&) { secondRan = true; });
  second->Send();
  http_->Respond(0, 200);
  http_->Respond(1, 200);
  Frames(1);
  EXPECT_TRUE(log_->Contains(LogLevel::Error, "bad reply handler"));
  EXPECT_TRUE(secondRan);
}

TEST_F(HttpServiceTest, FailuresAreLoggedWithoutHeadersQueriesOrCredentials) {
  auto request = HttpRequest::Get("https://user:pa55@api.example.com/v1/config?key=k3y#frag");
  request->SetHeader("Authorization", "Bearer s3cret");
  request->Send();
  http_->Respond(0, 500, "");
  Frames(1);
  EXPECT_TRUE(log_->Contains(LogLevel::Warning, "HTTP GET https://api.example.com/v1/config failed: HTTP 500"));
  EXPECT_FALSE(log_->Contains("s3cret"));
  EXPECT_FALSE(log_->Contains("k3y"));
  EXPECT_FALSE(log_->Contains("pa55"));
}

TEST_F(HttpServiceTest, ARequestIsSentOnceAndAResponderCanAnswerEveryRequest) {
  http_->SetResponder([](const FakeHttp::Request& r) -> std::optional<FakeHttp::Answer> {
    if (r.data.url.ends_with("/config")) return FakeHttp::Answer{200, "{}"};
    return std::nullopt;
  });
  auto config = SendGet("http://example.com/config");
  auto other = SendGet("http://example.com/other");
  config->Send();
  EXPECT_TRUE(log_->Contains(LogLevel::Error, "a request is sent once"));
  Frames(1);
  EXPECT_EQ(http_->requests().size(), 2u);
  EXPECT_TRUE(config->ok());
  EXPECT_EQ(config->body(), "{}");
  EXPECT_FALSE(other->done());
}


TEST_F(HttpServiceTest, ARequestCanStaySilentAboutItsFailure) {
  auto quiet = HttpRequest::Get("https://api.example.com/quiet");
  quiet->SetLogFailure(false).Send();
  SendGet("https://api.example.com/loud");
  http_->Respond(0, 500, "");
  http_->Fail(1, HttpFailure::Connection, "reset by peer");
  Frames(1);
  EXPECT_EQ(quiet->result(), HttpResult::ProtocolError);
  EXPECT_FALSE(log_->Contains("/quiet"));
  EXPECT_TRUE(log_->Contains(LogLevel::Warning, "/loud failed: reset by peer"));
}

TEST_F(HttpServiceTest, ADiscardedBodyIsNeitherKeptNorLimitedAndTheStatusDecides) {
  struct Case {
    int status;
    std::string body;
    HttpResult result;
  };
  const Case cases[] = {
      {200, std::string(5000, 'r'), HttpResult::Success},
      {200, "", HttpResult::Success},
      {503, std::string(5000, 'e'), HttpResult::ProtocolError},
  };
  std::vector<std::shared_ptr<HttpRequest>> sent;
  for (size_t i = 0; i < std::size(cases); ++i) {
    auto request = HttpRequest::Post("https://api.example.com/report", "{}");
    request->SetMaxBodySize(100).DiscardBody().Send();
    sent.push_back(request);
  }
  http_->SetChunkSize(1000);
  for (size_t i = 0; i < std::size(cases); ++i) http_->Respond(i, cases[i].status, cases[i].body);
  Frames(1);
  for (size_t i = 0; i < std::size(cases); ++i) {
    SCOPED_TRACE(i);
    EXPECT_EQ(sent[i]->result(), cases[i].result);
    EXPECT_EQ(sent[i]->status(), cases[i].status);
    EXPECT_TRUE(sent[i]->body().empty());
    // Read no further than the first piece.
    EXPECT_EQ(sent[i]->bytesReceived(), 0u);
  }
  EXPECT_EQ(log_->Count(LogLevel::Warning), 1);  // the 503 only
}

}  // namespace platformtest
