/*
 * Serves HTTP on a loopback address from a background thread, with the answers chosen by the test.
 * A request goes into the log first, then is held if its path is a hanging one, and otherwise goes
 * to the handler of its route, whose Reply is sent whole, cut short or in slow pieces. The test's
 * thread and the server's threads share the log, the routes and the hanging paths under one mutex,
 * so a test may change routes while requests run.
 */
#include "support/LoopbackServer.h"

#include <arpa/inet.h>
#include <httplib.h>
#include <netinet/in.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cctype>
#include <chrono>
#include <condition_variable>
#include <map>
#include <mutex>
#include <stdexcept>
#include <thread>

namespace testsupport {

int LoopbackServer::FreePort() {
  const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
  // The port stays 0 from the braces, which asks the system to pick a free one; getsockname then
  // reads back which it was.
  sockaddr_in address{};
  address.sin_family = AF_INET;
  address.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
  ::bind(fd, reinterpret_cast<sockaddr*>(&address), sizeof address);
  socklen_t length = sizeof address;
  ::getsockname(fd, reinterpret_cast<sockaddr*>(&address), &length);
  ::close(fd);
  return ntohs(address.sin_port);
}

struct LoopbackServer::Impl {
  httplib::Server server;
  std::thread thread;
  int port = 0;
  std::string address;
  // Guards stopping, routes, hanging and received. The port and address are set before the thread
  // starts and do not change after, so they are read without it.
  mutable std::mutex mutex;
  std::condition_variable released;
  bool stopping = false;
  std::map<std::string, Handler, std::less<>> routes;
  std::vector<std::string> hanging;
  std::vector<Request> received;

  void Serve(const httplib::Request& in, httplib::Response& out) {
    Request request{in.method, in.path, {}, in.body};
    for (const auto& [name, value] : in.headers) request.headers.emplace_back(name, value);
    // Copied out under the lock and called after it is released, so a handler may itself call
    // Route or received() without a deadlock.
    Handler handler;
    {
      std::unique_lock lock(mutex);
      // Logged before an answer is chosen, so requests that hang or get 404 are in the log too.
      received.push_back(request);
      if (std::find(hanging.begin(), hanging.end(), in.path) != hanging.end()) {
        // The wait gives up the mutex, so other requests are served while this one hangs.
        released.wait(lock, [this] { return stopping; });
        out.status = 503;
        return;
      }
      const auto it = routes.find(in.path);
      if (it != routes.end()) handler = it->second;
    }
    if (!handler) {
      out.status = 404;
      out.set_content("not found", "text/plain");
      return;
    }
    const Reply reply = handler(request);
    out.status = reply.status;
    for (const auto& [name, value] : reply.headers) out.set_header(name, value);
    if (reply.cutShortAt) {
      const std::string sent = reply.body.substr(0, std::min(*reply.cutShortAt, reply.body.size()));
      // Declares the full size, then returns false after the shortened part, which makes httplib
      // drop the connection. A body of 10 bytes cut at 4 announces 10 and delivers 4.
      out.set_content_provider(reply.body.size(), reply.contentType,
                               [sent](size_t offset, size_t, httplib::DataSink& sink) {
                                 if (offset < sent.size()) sink.write(sent.data() + offset, sent.size() - offset);
                                 return false;
                               });
      return;
    }
    if (reply.trickleBytes > 0) {
      // The provider runs after this function has returned, so it holds its own copy of the reply.
      // It is called again with a growing offset until the declared size is out: 20 bytes in
      // pieces of 8 go as 8, 8 and 4.
      out.set_content_provider(reply.body.size(), reply.contentType,
                               [reply](size_t offset, size_t, httplib::DataSink& sink) {
                                 const size_t n = std::min(reply.trickleBytes, reply.body.size() - offset);
                                 sink.write(reply.body.data() + offset, n);
                                 std::this_thread::sleep_for(std::chrono::milliseconds(reply.tricklePauseMs));
                                 return true;
                               });
      return;
    }
    out.set_content(reply.body, reply.contentType);
  }
};

std::string LoopbackServer::Request::Header(std::string_view name) const {
  for (const auto& [key, value] : headers)
    if (key.size() == name.size() && std::equal(key.begin(), key.end(), name.begin(), [](char a, char b) {
          // tolower is undefined for negative values, which a plain char can hold, hence the
          // casts.
          return std::tolower(static_cast<unsigned char>(a)) == std::tolower(static_cast<unsigned char>(b));
        }))
      return value;
  return {};
}

LoopbackServer::LoopbackServer(std::string address) : impl_(std::make_unique<Impl>()) {
  Impl& s = *impl_;
  s.address = std::move(address);
  // One request per connection: a kept-alive idle connection would hold the
  // server's stop until its keep-alive time ran out.
  s.server.set_keep_alive_max_count(1);
  auto serve = [&s](const httplib::Request& in, httplib::Response& out) { s.Serve(in, out); };
  s.server.Get(".*", serve);
  s.server.Post(".*", serve);
  // Binding here rather than in the thread makes the port known, and a failure to bind throwable,
  // before the constructor returns.
  s.port = s.server.bind_to_any_port(s.address);
  if (s.port <= 0) throw std::runtime_error("the loopback server could not bind a port");
  s.thread = std::thread([&s] { s.server.listen_after_bind(); });
  // stop() does nothing before the accept loop runs, so wait for it.
  while (!s.server.is_running()) std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackServer::~LoopbackServer() {
  {
    std::lock_guard lock(impl_->mutex);
    // Set under the mutex so that a request about to wait cannot miss the wake-up. Hanging
    // requests must be let go before the stop and join, which would otherwise wait for them for
    // ever.
    impl_->stopping = true;
  }
  impl_->released.notify_all();
  impl_->server.stop();
  impl_->thread.join();
}

int LoopbackServer::port() const { return impl_->port; }

std::string LoopbackServer::Url(std::string_view path) const {
  return "http://" + impl_->address + ":" + std::to_string(impl_->port) + std::string(path);
}

void LoopbackServer::Route(std::string path, Handler handler) {
  std::lock_guard lock(impl_->mutex);
  impl_->routes[std::move(path)] = std::move(handler);
}

void LoopbackServer::Route(std::string path, Reply reply) {
  Route(std::move(path), [reply = std::move(reply)](const Request&) { return reply; });
}

void LoopbackServer::Redirect(std::string path, std::string location, int status) {
  Route(std::move(path), [location = std::move(location), status](const Request&) {
    return Reply{status, {}, "text/plain", {{"Location", location}}};
  });
}

void LoopbackServer::Hang(std::string path) {
  std::lock_guard lock(impl_->mutex);
  // Hanging paths are looked up before routes, so this wins over a route to the same path,
  // whichever was added first.
  impl_->hanging.push_back(std::move(path));
}

std::vector<LoopbackServer::Request> LoopbackServer::received() const {
  std::lock_guard lock(impl_->mutex);
  return impl_->received;
}

}  // namespace testsupport
