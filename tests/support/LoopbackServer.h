#pragma once
// A plain HTTP server on 127.0.0.1 at a free port, running in its own thread
// for the life of the object, for tests of the real HTTP client. It records
// every request and answers by path; unknown paths get 404.
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/HttpTransport.h"

namespace testsupport {

class LoopbackServer {
 public:
  // A loopback port on which nothing listens: bound, then released.
  static int FreePort();

  struct Request {
    std::string method;
    std::string path;
    engine::HttpHeaders headers;
    std::string body;
    // The header of that name, any letter case; empty if none.
    std::string Header(std::string_view name) const;
  };
  struct Reply {
    int status = 200;
    std::string body;
    std::string contentType = "text/plain";
    engine::HttpHeaders headers;
    // Announces the whole body but sends only this many bytes, then drops
    // the connection (a transfer cut short).
    std::optional<size_t> cutShortAt;
    // Sends the body in pieces of this size with a pause between them (a slow transfer).
    size_t trickleBytes = 0;
    int tricklePauseMs = 0;
  };
  using Handler = std::function<Reply(const Request&)>;

  // Any address of the loopback network 127.0.0.0/8; one other than
  // 127.0.0.1 stands for a plain-http host elsewhere.
  explicit LoopbackServer(std::string address = "127.0.0.1");
  // Releases requests left hanging, stops the server and joins its thread.
  ~LoopbackServer();
  LoopbackServer(const LoopbackServer&) = delete;
  LoopbackServer& operator=(const LoopbackServer&) = delete;

  int port() const;
  // "http://<address>:<port>" followed by the path.
  std::string Url(std::string_view path) const;

  // Any method. Handlers run on the server's threads.
  void Route(std::string path, Handler handler);
  void Route(std::string path, Reply reply);
  void Redirect(std::string path, std::string location, int status = 302);
  // Requests to this path get no answer until the server stops.
  void Hang(std::string path);

  std::vector<Request> received() const;

 private:
  struct Impl;
  std::unique_ptr<Impl> impl_;
};

}  // namespace testsupport
