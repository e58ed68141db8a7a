// The real libcurl client against a server on the loopback interface.

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/platform/FileStore.h"
#include "engine/platform/HttpRequest.h"
#include "engine/platform/HttpService.h"
#include "support/EngineTest.h"
#include "support/LoopbackServer.h"

namespace platformtest {
using engine::HttpRequest;
using engine::HttpResult;
using testsupport::LoopbackServer;
namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;


// Gives each test an engine whose frames it can step and a local server to talk to. Requests are
// sent without blocking, so a test has to keep stepping frames until the request reports that it
// is done.
class HttpClientTest : public testsupport::EngineTest {
 protected:
  // Steps frames until the request is done or the wall-clock limit passes.
  bool RunUntilDone(const HttpRequest& request, float limitSeconds = 10) {
    // A steady clock keeps the limit unaffected by changes to the system time. Fractions survive
    // to the millisecond, so 0.3 seconds becomes 300.
    const auto end = Clock::now() + std::chrono::milliseconds(static_cast<int>(limitSeconds * 1000));
    while (!request.done() && Clock::now() < end) {
      Frames(1);
      // Gives the server's side time to work instead of spinning through frames.
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    // Asks again rather than reporting the time-out, so a request that finished in the last frame
    // still counts.
    return request.done();
  }
  // Uses EXPECT because the ASSERT macros return without a value and cannot be used in a function
  // that returns one. The request comes back even if it did not finish.
  std::shared_ptr<HttpRequest> Fetch(const std::string& path) {
    auto request = HttpRequest::Get(server_.Url(path));
    request->Send();
    EXPECT_TRUE(RunUntilDone(*request));
    return request;
  }
  LoopbackServer server_;
};

TEST_F(HttpClientTest, GetAndPostCarryTheirHeadersAndBodiesBothWays) {
  server_.Route("/hello", LoopbackServer::Reply{200, "hello", "text/plain", {{"X-Reply", "yes"}}});
  server_.Route("/submit", [](const LoopbackServer::Request& r) {
    return LoopbackServer::Reply{201, "got " + std::to_string(r.body.size()), "text/plain", {}};
  });
  auto get = HttpRequest::Get(server_.Url("/hello"));
  get->SetHeader("bundleId", "com.example.game");
  get->Send();
  const std::string json = R"({"device":"x","list":[1,2,3]})";
  auto post = HttpRequest::Post(server_.Url("/submit"), json);
  post->SetHeader("apiKey", "abc");
  post->Send();
  // Both requests are already under way, so waiting for the first also moves the second along.
  ASSERT_TRUE(RunUntilDone(*get));
  ASSERT_TRUE(RunUntilDone(*post));

  EXPECT_EQ(get->result(), HttpResult::Success);
  EXPECT_EQ(get->status(), 200);
  EXPECT_EQ(get->body(), "hello");
  // The server sent X-Reply; the lookup ignores case, as HTTP header names require.
  EXPECT_EQ(get->responseHeader("x-reply"), "yes");
  EXPECT_EQ(post->status(), 201);
  EXPECT_EQ(post->body(), "got " + std::to_string(json.size()));

  const std::vector<LoopbackServer::Request> seen = server_.received();
  ASSERT_EQ(seen.size(), 2u);
  // The two requests run side by side and may arrive in either order, so they are told apart by
  // method.
  const LoopbackServer::Request& g = seen[0].method == "GET" ? seen[0] : seen[1];
  const LoopbackServer::Request& p = seen[0].method == "GET" ? seen[1] : seen[0];
  EXPECT_EQ(g.path, "/hello");
  EXPECT_EQ(g.Header("bundleId"), "com.example.game");
  EXPECT_EQ(p.method, "POST");
  EXPECT_EQ(p.body, json);
  // The test never sets this header: a post carries JSON unless told otherwise.
  EXPECT_EQ(p.Header("Content-Type"), "application/json");
  EXPECT_EQ(p.Header("apiKey"), "abc");
}

TEST_F(HttpClientTest, StatusCodesSetTheResult) {
  // A 404 or 500 is a complete reply, so its status remains readable although the result is an
  // error.
  const std::vector<std::pair<int, HttpResult>> cases{
      {200, HttpResult::Success}, {204, HttpResult::Success}, {404, HttpResult::ProtocolError},
      {500, HttpResult::ProtocolError}};
  for (const auto& [status, result] : cases) {
    const std::string path = "/status/" + std::to_string(status);
    server_.Route(path, LoopbackServer::Reply{status, status == 204 ? "" : "body"});
    auto request = Fetch(path);
    SCOPED_TRACE(status);
    EXPECT_EQ(request->status(), status);
    EXPECT_EQ(request->result(), result);
  }
}

TEST_F(HttpClientTest, ALargeBodyStreamsToItsFileWithProgress) {
  const engine::FileStore store(dataDir_);
  std::string payload(300000, '\0');
  // The cast keeps the low byte. The i / 251 term stops the pattern from repeating every 256
  // bytes: a byte 256 places further on differs by 1 or 2, so a lost, doubled or swapped block
  // would not go unnoticed.
  for (size_t i = 0; i < payload.size(); ++i) payload[i] = static_cast<char>(i * 7 + i / 251);
  server_.Route("/media.bin", LoopbackServer::Reply{200, payload, "application/octet-stream"});
  server_.Route("/gone.bin", LoopbackServer::Reply{404, "gone"});
  const fs::path folder = dataDir_ / "cache";
  std::vector<std::pair<uint64_t, uint64_t>> progress;
  auto request = HttpRequest::Get(server_.Url("/media.bin"));
  // The path is relative to the store, whose root is dataDir_, so the file lands in dataDir_ /
  // "cache". The test does not create that folder; the download does.
  request->SetDownloadFile(store, fs::path(folder.filename()) / "media.bin");
  request->OnProgress([&](uint64_t received, uint64_t total) { progress.emplace_back(received, total); });
  request->Send();
  auto gone = HttpRequest::Get(server_.Url("/gone.bin"));
  gone->SetDownloadFile(store, fs::path(folder.filename()) / "gone.bin").Send();
  ASSERT_TRUE(RunUntilDone(*request));
  ASSERT_TRUE(RunUntilDone(*gone));

  EXPECT_EQ(request->result(), HttpResult::Success);
  std::ifstream in(folder / "media.bin", std::ios::binary);
  std::stringstream written;
  written << in.rdbuf();
  // Compared inside EXPECT_TRUE so that a failure does not print 300000 bytes of binary data.
  EXPECT_TRUE(written.str() == payload);
  EXPECT_EQ(request->bytesTotal(), payload.size());
  ASSERT_FALSE(progress.empty());
  // The last report has to be the complete one, with 300000 received of 300000.
  EXPECT_EQ(progress.back(), (std::pair<uint64_t, uint64_t>{payload.size(), payload.size()}));
  EXPECT_EQ(gone->result(), HttpResult::ProtocolError);
  // The body of an error reply must not end up under the name of the file asked for.
  EXPECT_FALSE(fs::exists(folder / "gone.bin"));
  // Nothing but the finished file is left in the folder.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator()), 1);
}

TEST_F(HttpClientTest, ABodyOverTheLimitStopsTheTransferAsAFailure) {
  // The body is 3145728 bytes against a limit of 1048576, so the transfer has to stop about a
  // third of the way.
  server_.Route("/huge", LoopbackServer::Reply{200, std::string(3 << 20, 'x')});
  auto request = HttpRequest::Get(server_.Url("/huge"));
  request->SetMaxBodySize(1 << 20);
  request->Send();
  ASSERT_TRUE(RunUntilDone(*request));
  EXPECT_EQ(request->result(), HttpResult::DataError);
  // What arrived before the limit is dropped, so a caller never sees a truncated body.
  EXPECT_EQ(request->body(), "");
  EXPECT_LE(request->bytesReceived(), uint64_t{1} << 20);
}

// A server that promises more body than it sends, then hangs up.
class ShortBodyServer {
 public:
  // Binding to port 0 lets the system choose a free port, which getsockname then reads back.
  // Listening starts before the thread does, so a client that connects early waits in the queue
  // until accept takes it.
  ShortBodyServer() {
    listener_ = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in address{};
    address.sin_family = AF_INET;
    address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    bind(listener_, reinterpret_cast<sockaddr*>(&address), sizeof address);
    listen(listener_, 1);
    socklen_t length = sizeof address;
    getsockname(listener_, reinterpret_cast<sockaddr*>(&address), &length);
    port_ = ntohs(address.sin_port);
    thread_ = std::thread([this] {
      const int client = accept(listener_, nullptr, nullptr);
      // Reached when the destructor shuts the listener down before any client came.
      if (client < 0) return;
      std::string request;
      char buffer[1024];
      // The request may arrive in pieces, so this reads until the blank line that ends the
      // headers. Closing with unread data could reset the connection and cost the client the
      // reply.
      while (request.find("\r\n\r\n") == std::string::npos) {
        const ssize_t n = recv(client, buffer, sizeof buffer, 0);
        if (n <= 0) break;
        request.append(buffer, static_cast<size_t>(n));
      }
      // Promises 100 bytes and sends the 5 of "short", leaving 95 missing when the connection
      // closes.
      const std::string reply = "HTTP/1.1 200 OK\r\nContent-Length: 100\r\n\r\nshort";
      // MSG_NOSIGNAL turns a client that has already gone into a plain error instead of a SIGPIPE
      // that would end the test program.
      send(client, reply.data(), reply.size(), MSG_NOSIGNAL);
      close(client);
    });
  }
  // The shutdown comes first because it wakes a thread still blocked in accept; without it the
  // join could wait forever. The join is required, since destroying a running std::thread
  // terminates the program.
  ~ShortBodyServer() {
    shutdown(listener_, SHUT_RDWR);
    close(listener_);
    thread_.join();
  }
  std::string Url() const { return "http://127.0.0.1:" + std::to_string(port_) + "/config"; }

 private:
  int listener_ = -1;
  int port_ = 0;
  std::thread thread_;
};

TEST_F(HttpClientTest, ABodyCutOffBeforeItsLengthIsAFailureWithNothingKept) {
  ShortBodyServer server;
  auto request = HttpRequest::Get(server.Url());
  request->Send();
  ASSERT_TRUE(RunUntilDone(*request));
  // The status line said 200, but a body shorter than announced counts as a broken connection, and
  // the five bytes received are not handed out.
  EXPECT_EQ(request->result(), HttpResult::ConnectionError);
  EXPECT_FALSE(request->ok());
  EXPECT_EQ(request->body(), "");
}

TEST_F(HttpClientTest, AServerThatNeverAnswersTimesOut) {
  server_.Hang("/slow");
  auto request = HttpRequest::Get(server_.Url("/slow"));
  request->SetTimeout(0.3f);
  const auto start = Clock::now();
  request->Send();
  ASSERT_TRUE(RunUntilDone(*request, 5));
  EXPECT_EQ(request->result(), HttpResult::TimedOut);
  EXPECT_FALSE(request->error().empty());
  // The lower bound shows that the request really waited. It sits 50 ms under the time-out to
  // allow for timer rounding.
  EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(250));
}

TEST_F(HttpClientTest, ARefusedConnectionIsAConnectionError) {
  // Nothing listens on the port, so the connection is refused at once. No reply ever arrives,
  // which is why the status stays 0.
  auto request = HttpRequest::Get("http://127.0.0.1:" + std::to_string(LoopbackServer::FreePort()) + "/x");
  request->Send();
  ASSERT_TRUE(RunUntilDone(*request, 5));
  EXPECT_EQ(request->result(), HttpResult::ConnectionError);
  EXPECT_EQ(request->status(), 0);
  EXPECT_FALSE(request->error().empty());
}

TEST_F(HttpClientTest, AbortStopsATransferInFlight) {
  server_.Hang("/slow");
  int calls = 0;
  auto request = HttpRequest::Get(server_.Url("/slow"));
  request->OnComplete([&](HttpRequest&) { ++calls; }).Send();
  // Wait until the server holds the request, so the abort cuts a live transfer.
  const auto end = Clock::now() + std::chrono::seconds(5);
  while (server_.received().empty() && Clock::now() < end) {
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  ASSERT_EQ(server_.received().size(), 1u);
  request->Abort();
  // Checked with no frame in between: Abort settles the result and takes the transfer out of the
  // service before it returns.
  EXPECT_EQ(request->result(), HttpResult::Aborted);
  EXPECT_EQ(engine::HttpService::Current().inFlight(), 0u);
  // Further frames would reveal a second completion call for the same request. The expected total
  // is one.
  Frames(5);
  EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, RedirectsAreFollowedOnlyToHttp) {
  server_.Route("/hello", LoopbackServer::Reply{200, "hello"});
  server_.Redirect("/old", "/hello");
  // Aimed at this server's own port, a followed FTP redirect would sit
  // waiting for a greeting instead of failing at once.
  server_.Redirect("/away", "ftp://127.0.0.1:" + std::to_string(server_.port()) + "/file");
  server_.Redirect("/local", "file:///etc/hostname");

  auto followed = Fetch("/old");
  EXPECT_EQ(followed->result(), HttpResult::Success);
  EXPECT_EQ(followed->status(), 200);
  EXPECT_EQ(followed->body(), "hello");
  // Turned off, the redirect itself is the response and its target is never asked.
  auto kept = HttpRequest::Post(server_.Url("/old"), "{}");
  kept->SetHeader("apiKey", "secret").SetFollowRedirects(false);
  kept->Send();
  ASSERT_TRUE(RunUntilDone(*kept));
  // The redirect's own 302 counts as the reply, with its Location left for the caller to read.
  EXPECT_EQ(kept->status(), 302);
  EXPECT_EQ(kept->responseHeader("Location"), "/hello");
  // Each comparison adds 0 or 1. The single hit belongs to the followed request; the kept one must
  // add none.
  size_t hellos = 0;
  for (const auto& r : server_.received()) hellos += r.path == "/hello";
  EXPECT_EQ(hellos, 1u);
  for (const std::string scheme : {"ftp", "file"}) {
    auto refused = HttpRequest::Get(server_.Url(scheme == "ftp" ? "/away" : "/local"));
    refused->SetTimeout(2);
    refused->Send();
    ASSERT_TRUE(RunUntilDone(*refused, 5));
    SCOPED_TRACE(scheme);
    EXPECT_EQ(refused->result(), HttpResult::ConnectionError);
    // The error has to name the refused scheme in quotes, which separates this refusal from an
    // ordinary connection failure or a time-out.
    EXPECT_NE(refused->error().find('"' + scheme + '"'), std::string::npos) << refused->error();
    EXPECT_TRUE(refused->body().empty());
  }
  // The scheme limit holds for the first address as well, not just for redirect targets.
  auto direct = HttpRequest::Get("file:///etc/hostname");
  direct->Send();
  ASSERT_TRUE(RunUntilDone(*direct, 5));
  EXPECT_EQ(direct->result(), HttpResult::ConnectionError);
  EXPECT_TRUE(direct->body().empty());
}

TEST_F(HttpClientTest, SecureRedirectsLeadOnlyToHttpsOrTheLoopbackHost) {
  server_.Route("/hello", LoopbackServer::Reply{200, "hello"});
  server_.Redirect("/relative", "/hello");
  // Leads to /hello in two hops, over plain HTTP, which is accepted because the target is the
  // loopback host.
  server_.Redirect("/absolute", server_.Url("/relative"));
  // The first hop is allowed and the second is not, so the check has to be made again at each hop.
  server_.Redirect("/chain", server_.Url("/away"));
  // One target is another address of the loopback range with this server's port, the other a
  // foreign host. Being in the loopback range is not enough: both are refused.
  for (const std::string path : {"/away", "/other"})
    server_.Redirect(path, path == "/away" ? "http://127.0.0.2:" + std::to_string(server_.port()) + "/hello"
                                           : "http://promo.example/hello");
  struct Case {
    const char* path;
    bool followed;
  };
  // A refused hop anywhere in a chain ends the request before its target is asked.
  for (const Case c : {Case{"/relative", true}, Case{"/absolute", true}, Case{"/away", false}, Case{"/other", false},
                       Case{"/chain", false}}) {
    SCOPED_TRACE(c.path);
    auto request = HttpRequest::Get(server_.Url(c.path));
    request->SetSecureRedirectsOnly(true).SetTimeout(5).Send();
    ASSERT_TRUE(RunUntilDone(*request));
    if (c.followed) {
      EXPECT_EQ(request->result(), HttpResult::Success);
      EXPECT_EQ(request->body(), "hello");
    } else {
      EXPECT_EQ(request->result(), HttpResult::ConnectionError);
      EXPECT_NE(request->error().find("redirect"), std::string::npos) << request->error();
      EXPECT_TRUE(request->body().empty());
    }
  }
  size_t hellos = 0;
  for (const auto& r : server_.received()) hellos += r.path == "/hello";
  // One request each from /relative and /absolute. A higher count would mean that a refused
  // redirect had reached its target.
  EXPECT_EQ(hellos, 2u);
}

// The 3xx statuses that send a client to another address by themselves. The rest, 300 and 304
// among them, are final replies even when they carry a Location.
bool IsRedirectStatus(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// Every 3xx with a Location: the five redirect statuses are judged and
// followed, any other is the response itself, so a host elsewhere is never
// asked, for a body kept in memory or streamed to a file.
TEST_F(HttpClientTest, EveryThreeHundredStatusIsJudgedBeforeItsTargetIsAsked) {
  const engine::FileStore store(dataDir_);
  // A second server with its own record of requests, so an empty record at the end proves that no
  // redirect got through to it.
  LoopbackServer elsewhere("127.0.0.2");
  elsewhere.Route("/cfg", LoopbackServer::Reply{200, "elsewhere"});
  server_.Route("/hello", LoopbackServer::Reply{200, "hello"});
  const fs::path folder = dataDir_ / "media";
  for (int status = 300; status <= 399; ++status) {
    SCOPED_TRACE(status);
    const std::string code = std::to_string(status);
    // Both routes answer with the same status and body and differ in where Location points: away
    // to the other server, home back to this one.
    server_.Route("/away/" + code, LoopbackServer::Reply{status, "own", "text/plain", {{"Location", elsewhere.Url("/cfg")}}});
    server_.Route("/home/" + code, LoopbackServer::Reply{status, "own", "text/plain", {{"Location", "/hello"}}});
    auto away = HttpRequest::Get(server_.Url("/away/" + code));
    away->SetSecureRedirectsOnly(true).Send();
    auto file = HttpRequest::Get(server_.Url("/away/" + code));
    file->SetSecureRedirectsOnly(true).SetDownloadFile(store, fs::path(folder.filename()) / code).Send();
    auto home = HttpRequest::Get(server_.Url("/home/" + code));
    home->SetSecureRedirectsOnly(true).Send();
    ASSERT_TRUE(RunUntilDone(*away));
    ASSERT_TRUE(RunUntilDone(*file));
    ASSERT_TRUE(RunUntilDone(*home));
    // 304 carries no body.
    const std::string own = status == 304 ? "" : "own";
    if (IsRedirectStatus(status)) {
      EXPECT_EQ(away->result(), HttpResult::ConnectionError);
      EXPECT_NE(away->error().find("redirect"), std::string::npos) << away->error();
      EXPECT_EQ(file->result(), HttpResult::ConnectionError);
      EXPECT_EQ(home->status(), 200);
      EXPECT_EQ(home->body(), "hello");
    } else {
      // A 3xx that is not followed counts as a success with its own status and body. The download
      // is still not saved, as the check after this branch shows.
      EXPECT_EQ(away->result(), HttpResult::Success);
      EXPECT_EQ(away->status(), status);
      EXPECT_EQ(away->body(), own);
      EXPECT_EQ(home->status(), status);
      EXPECT_EQ(home->body(), own);
      EXPECT_EQ(file->status(), status);
    }
    EXPECT_TRUE(away->body().find("elsewhere") == std::string::npos);
    // The body of a 3xx reply is not the file asked for.
    EXPECT_FALSE(fs::exists(folder / code));
  }
  EXPECT_TRUE(elsewhere.received().empty());
  // The folder may never have been made. If it was, no partial download may remain in it.
  EXPECT_TRUE(!fs::exists(folder) || fs::is_empty(folder));
}

TEST_F(HttpClientTest, AReplyWithTwoLocationsIsRefusedWhicheverComesFirst) {
  LoopbackServer elsewhere("127.0.0.2");
  elsewhere.Route("/cfg", LoopbackServer::Reply{200, "elsewhere"});
  server_.Route("/hello", LoopbackServer::Reply{200, "hello"});
  const std::string here = server_.Url("/hello"), away = elsewhere.Url("/cfg");
  server_.Route("/here-first", LoopbackServer::Reply{302, "", "text/plain", {{"Location", here}, {"Location", away}}});
  server_.Route("/away-first", LoopbackServer::Reply{307, "", "text/plain", {{"Location", away}, {"Location", here}}});
  // Even two equal targets are refused, and the differing case of the header names does not hide
  // the second one.
  server_.Route("/same-twice", LoopbackServer::Reply{301, "", "text/plain", {{"Location", here}, {"location", here}}});
  for (const std::string path : {"/here-first", "/away-first", "/same-twice"})
    for (const bool secure : {true, false}) {
      SCOPED_TRACE(path + (secure ? " secure" : ""));
      auto request = HttpRequest::Get(server_.Url(path));
      request->SetSecureRedirectsOnly(secure).Send();
      ASSERT_TRUE(RunUntilDone(*request));
      EXPECT_EQ(request->result(), HttpResult::ConnectionError);
      EXPECT_NE(request->error().find("more than one Location"), std::string::npos) << request->error();
    }
  EXPECT_TRUE(elsewhere.received().empty());
  // Neither target may be asked, so the refusal must come before the client picks one of the two.
  for (const auto& r : server_.received()) EXPECT_NE(r.path, "/hello");
}

TEST_F(HttpClientTest, ARedirectedPostIsRepeatedOnlyBySevenAndEightAndTheChainIsBounded) {
  // Echoes method, body and content type separated by spaces. A post turned into a get comes back
  // as "GET" and two spaces, which shows that the body and its Content-Type were both dropped.
  server_.Route("/echo", [](const LoopbackServer::Request& r) {
    return LoopbackServer::Reply{200, r.method + " " + r.body + " " + r.Header("Content-Type")};
  });
  struct Case {
    int status;
    const char* reply;
  };
  for (const Case c : {Case{301, "GET  "}, Case{302, "GET  "}, Case{303, "GET  "},
                       Case{307, "POST {\"a\":1} application/json"}, Case{308, "POST {\"a\":1} application/json"}}) {
    SCOPED_TRACE(c.status);
    const std::string path = "/post/" + std::to_string(c.status);
    server_.Redirect(path, "/echo", c.status);
    auto request = HttpRequest::Post(server_.Url(path), R"({"a":1})");
    request->Send();
    ASSERT_TRUE(RunUntilDone(*request));
    EXPECT_EQ(request->status(), 200);
    EXPECT_EQ(request->body(), c.reply);
  }
  // /chain/N leads to /chain/0 in N redirects.
  server_.Route("/chain/0", LoopbackServer::Reply{200, "end"});
  for (int n = 1; n <= 11; ++n) server_.Redirect("/chain/" + std::to_string(n), "/chain/" + std::to_string(n - 1));
  // Ten redirects are the most that is followed. From /chain/11 the tenth leads to /chain/1, whose
  // own redirect would be the eleventh, so that request fails without asking for /chain/0.
  auto ten = Fetch("/chain/10");
  EXPECT_EQ(ten->body(), "end");
  auto eleven = Fetch("/chain/11");
  EXPECT_EQ(eleven->result(), HttpResult::ConnectionError);
  EXPECT_NE(eleven->error().find("redirects"), std::string::npos) << eleven->error();
  size_t ends = 0;
  for (const auto& r : server_.received()) ends += r.path == "/chain/0";
  // Counts the end reached from /chain/10 and nothing from /chain/11.
  EXPECT_EQ(ends, 1u);
}

TEST_F(HttpClientTest, TheTimeOutCoversTheWholeChainOfRedirects) {
  // Redirects to itself after 150 ms. No single hop reaches the 500 ms time-out, but three take
  // 450 ms and the fourth runs past it, so the clock must not restart with a hop.
  server_.Route("/slow-hop", [this](const LoopbackServer::Request&) {
    std::this_thread::sleep_for(std::chrono::milliseconds(150));
    return LoopbackServer::Reply{302, "", "text/plain", {{"Location", server_.Url("/slow-hop")}}};
  });
  auto request = HttpRequest::Get(server_.Url("/slow-hop"));
  request->SetTimeout(0.5f);
  const auto start = Clock::now();
  request->Send();
  ASSERT_TRUE(RunUntilDone(*request, 5));
  EXPECT_EQ(request->result(), HttpResult::TimedOut);
  // Leaves room for a slow machine, yet stays below the 1650 ms that eleven hops would need, so
  // running into the redirect limit cannot pass for a time-out.
  EXPECT_LT(Clock::now() - start, std::chrono::milliseconds(1200));
}

TEST_F(HttpClientTest, ATransferStillRunningWhenTheEngineEndsIsAbortedCleanly) {
  const engine::FileStore store(dataDir_);
  server_.Hang("/slow");
  bool called = false;
  auto request = HttpRequest::Get(server_.Url("/slow"));
  const fs::path folder = dataDir_ / "downloads";
  request->SetDownloadFile(store, fs::path(folder.filename()) / "slow.bin").OnComplete([&](HttpRequest&) { called = true; });
  request->Send();
  // A few frames let the transfer get going, so that the engine ends with it still open.
  Frames(3);
  RestartEngine();
  // The test's shared pointer keeps the request alive past its engine, so the result can still be
  // read.
  EXPECT_EQ(request->result(), HttpResult::Aborted);
  // Unlike a call to Abort, the end of the engine does not run the completion callback.
  EXPECT_FALSE(called);
  EXPECT_FALSE(fs::exists(folder / "slow.bin"));
  EXPECT_TRUE(!fs::exists(folder) || fs::is_empty(folder));
}

}  // namespace platformtest
