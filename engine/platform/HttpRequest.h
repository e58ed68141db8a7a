#pragma once
// One HTTP exchange, GET or POST, answered to memory or streamed to a file.
// Completion and progress callbacks run on the main thread in the frame's
// delivery step; a routine can wait for the reply:
//
//   auto req = HttpRequest::Get(url);
//   req->Send();
//   co_await req->Wait();
//   if (req->ok()) Use(req->body());
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "engine/core/Routine.h"
#include "engine/platform/FileStore.h"
#include "engine/platform/HttpTransport.h"

namespace engine {

class HttpService;

enum class HttpResult {
  InProgress,       // not sent, or no reply yet
  Success,          // a complete response with a 2xx or 3xx status
  ConnectionError,  // no complete response: refused, unreachable, TLS, redirect refused
  TimedOut,
  ProtocolError,    // a complete response with a status of 400 or more
  DataError,        // the response could not be kept (file write failed, body too large)
  Aborted,          // aborted by the caller or by the end of the engine
};

class HttpRequest : public std::enable_shared_from_this<HttpRequest> {
 public:
  using CompleteFn = std::function<void(HttpRequest&)>;
  using ProgressFn = std::function<void(uint64_t received, uint64_t total)>;

  static std::shared_ptr<HttpRequest> Get(std::string url);
  static std::shared_ptr<HttpRequest> Post(std::string url, std::string body,
                                           std::string contentType = "application/json");
  ~HttpRequest();
  HttpRequest(const HttpRequest&) = delete;
  HttpRequest& operator=(const HttpRequest&) = delete;

  // Settings take effect at Send. A header whose name or value could break
  // the request line (CR, LF, a colon in the name) is refused with an error.
  HttpRequest& SetHeader(std::string name, std::string value);
  HttpRequest& SetConnectTimeout(float seconds);
  // The whole exchange; kHttpDefaultTimeout unless set, 0 for none.
  HttpRequest& SetTimeout(float seconds);
  // Redirects (301, 302, 303, 307, 308 with one Location) are followed
  // unless this is off; a reply with two Locations is a ConnectionError.
  // Off for requests whose headers hold secrets: a redirect could carry
  // them to another host, so the 3xx reply itself is the response.
  HttpRequest& SetFollowRedirects(bool follow);
  // Redirects lead only to https, or to plain http on the loopback host; a
  // redirect elsewhere is a ConnectionError and its target is never asked.
  HttpRequest& SetSecureRedirectsOnly(bool secure);
  // Streams the body to this file of the store (its folder made when
  // missing, then held open): written beside it under a temporary name and
  // renamed into place only when the request succeeds with a 2xx status (the
  // body of a 3xx reply is not the resource asked for).
  HttpRequest& SetDownloadFile(const FileStore& files, const std::filesystem::path& relative);
  // Whether a name in a download folder is such a temporary name. One a
  // process killed mid-download left behind is never renamed or removed by
  // it: the folder's owner removes them at its start.
  static bool IsPartName(std::string_view name) { return name.find(kPartMark) != std::string_view::npos; }
  // Largest body accepted, in memory or in the download file (64 MiB unless
  // set). A larger one, announced or received, ends the request as DataError
  // and nothing of it is kept: a cut-off body is never taken for a reply.
  HttpRequest& SetMaxBodySize(uint64_t bytes);
  // For callers that have no use for the reply: the exchange ends as soon as
  // its status and headers are in, with the body unread and no limit on it.
  HttpRequest& DiscardBody();
  // Off for callers that stay silent about failures: a failed request is
  // then not written to the log (on by default).
  HttpRequest& SetLogFailure(bool log);
  HttpRequest& OnComplete(CompleteFn fn);
  HttpRequest& OnProgress(ProgressFn fn);

  // Hands the request to the current engine's HTTP service. Once only.
  void Send();
  // Stops the exchange at once: done() turns true with Aborted, and the
  // completion callback runs in the next delivery step.
  void Abort();
  // Suspends a routine until the request is done.
  detail::WaitAwaiter Wait();

  const HttpRequestData& data() const { return data_; }
  const std::string& url() const { return data_.url; }
  bool sent() const { return sent_; }
  bool done() const { return result_ != HttpResult::InProgress; }
  HttpResult result() const { return result_; }
  bool ok() const { return result_ == HttpResult::Success; }
  // 0 until a response arrives.
  int status() const { return status_; }
  const HttpHeaders& responseHeaders() const { return responseHeaders_; }
  // The first response header of that name, any letter case; empty if none.
  std::string responseHeader(std::string_view name) const;
  // The body kept in memory: of a complete response only (a success or an
  // error status), never of a cut-off one; empty for downloads to a file.
  const std::string& body() const { return body_; }
  // The download file's full path, for messages.
  const std::filesystem::path& downloadPath() const { return downloadPath_; }
  // Empty on success.
  const std::string& error() const { return error_; }
  uint64_t bytesReceived() const { return received_; }
  // 0 while unknown.
  uint64_t bytesTotal() const { return total_; }

 private:
  friend class HttpService;
  HttpRequest() = default;

  // Called by the service.
  bool OpenDownload(HttpTransport::Id id);
  void Announce(uint64_t total);
  bool Receive(std::string_view chunk);
  void RefuseBody();
  void Finish(HttpResult result, std::string error);

  HttpRequestData data_;
  std::filesystem::path downloadPath_;
  bool toFile_ = false;
  StoreFolder downloadFolder_;
  std::string downloadName_;
  static constexpr std::string_view kPartMark = ".part-";
  std::string partName_;
  std::FILE* partFile_ = nullptr;
  uint64_t maxBodySize_ = uint64_t{64} << 20;
  CompleteFn onComplete_;
  ProgressFn onProgress_;

  HttpService* service_ = nullptr;  // while in flight
  HttpTransport::Id id_ = 0;
  bool sent_ = false;
  bool dataFailed_ = false;
  bool discardBody_ = false;
  bool bodyDiscarded_ = false;  // the exchange was ended at its first byte of body
  bool logFailure_ = true;
  bool progressChanged_ = false;
  HttpResult result_ = HttpResult::InProgress;
  int status_ = 0;
  HttpHeaders responseHeaders_;
  std::string body_;
  std::string error_;
  uint64_t received_ = 0;
  uint64_t total_ = 0;
};

}  // namespace engine
