/*
 * Builds one HTTP exchange, hands it to the engine's service and keeps what comes back. The
 * setters fill data_ and the download fields, and Send passes the object on; the service then
 * drives it through OpenDownload, Announce, Receive and Finish. A refusal in the middle of an
 * exchange is recorded in dataFailed_ and error_, and the service turns it into a result once the
 * exchange has ended. Finish settles the result and the download file but runs no callback: that
 * is left to the service.
 */
#include "engine/platform/HttpRequest.h"

#include <unistd.h>

#include <algorithm>
#include <cctype>

#include "engine/core/Log.h"
#include "engine/platform/HttpService.h"

namespace engine {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

bool SafeHeader(std::string_view name, std::string_view value) {
  if (name.empty()) return false;
  for (char c : name)
    if (c == ':' || c == ' ' || std::iscntrl(static_cast<unsigned char>(c))) return false;
  // A tab is legal inside a value; CR and LF would start a new header.
  return std::none_of(value.begin(), value.end(), [](char c) { return c == '\r' || c == '\n' || c == '\0'; });
}

// Queries and user info may carry keys, so logs show only scheme, host and path.
std::string LoggableUrl(std::string_view url) {
  // The query and fragment go first, so an '@' in a query is not taken for user info:
  // u:k@host/a?x=1 is u:k@host/a here and host/a on return.
  url = url.substr(0, url.find_first_of("?#"));
  const size_t scheme = url.find("://");
  const size_t hostStart = scheme == std::string_view::npos ? 0 : scheme + 3;
  const size_t at = url.find('@', hostStart);
  // An '@' past the first slash belongs to the path and stays. Without a slash find gives npos,
  // larger than any position, so user info is still cut.
  if (at != std::string_view::npos && at < url.find('/', hostStart))
    return std::string(url.substr(0, hostStart)) + std::string(url.substr(at + 1));
  return std::string(url);
}

const char* MethodName(HttpMethod method) { return method == HttpMethod::Post ? "POST" : "GET"; }

}  // namespace

std::shared_ptr<HttpRequest> HttpRequest::Get(std::string url) {
  std::shared_ptr<HttpRequest> request(new HttpRequest());
  request->data_.url = std::move(url);
  return request;
}

std::shared_ptr<HttpRequest> HttpRequest::Post(std::string url, std::string body, std::string contentType) {
  std::shared_ptr<HttpRequest> request = Get(std::move(url));
  request->data_.method = HttpMethod::Post;
  request->data_.body = std::move(body);
  if (!contentType.empty()) request->SetHeader("Content-Type", std::move(contentType));
  return request;
}

HttpRequest::~HttpRequest() {
  // Still open only when Finish has not run, so a download renamed into place is not touched here.
  if (partFile_) {
    std::fclose(partFile_);
    downloadFolder_.DeleteFile(partName_);
  }
}

HttpRequest& HttpRequest::SetHeader(std::string name, std::string value) {
  if (!SafeHeader(name, value)) {
    // The value is left out of the log: headers may hold keys.
    Log::Error("HTTP header '{}' refused: its name or value holds characters that would break the request", name);
    return *this;
  }
  // Setting content-type after Content-Type replaces the value and keeps the first spelling, so a
  // name is held once.
  auto same = [&](const auto& h) { return SameName(h.first, name); };
  auto it = std::find_if(data_.headers.begin(), data_.headers.end(), same);
  if (it != data_.headers.end())
    it->second = std::move(value);
  else
    data_.headers.emplace_back(std::move(name), std::move(value));
  return *this;
}

HttpRequest& HttpRequest::SetConnectTimeout(float seconds) {
  data_.connectTimeout = std::max(0.0f, seconds);
  return *this;
}

HttpRequest& HttpRequest::SetTimeout(float seconds) {
  data_.timeout = std::max(0.0f, seconds);
  return *this;
}

HttpRequest& HttpRequest::SetFollowRedirects(bool follow) {
  data_.followRedirects = follow;
  return *this;
}

HttpRequest& HttpRequest::SetSecureRedirectsOnly(bool secure) {
  data_.secureRedirectsOnly = secure;
  return *this;
}

HttpRequest& HttpRequest::DiscardBody() {
  discardBody_ = true;
  return *this;
}

HttpRequest& HttpRequest::SetLogFailure(bool log) {
  logFailure_ = log;
  return *this;
}

HttpRequest& HttpRequest::SetDownloadFile(const FileStore& files, const std::filesystem::path& relative) {
  toFile_ = true;
  downloadPath_ = files.root() / relative;
  // Opened now, not at Send. A folder that cannot be opened is not reported here: OpenDownload
  // finds it and fails the request.
  downloadFolder_ = files.Folder(relative.parent_path(), true);
  downloadName_ = relative.filename().string();
  return *this;
}

HttpRequest& HttpRequest::SetMaxBodySize(uint64_t bytes) {
  maxBodySize_ = bytes;
  return *this;
}

HttpRequest& HttpRequest::OnComplete(CompleteFn fn) {
  onComplete_ = std::move(fn);
  return *this;
}

HttpRequest& HttpRequest::OnProgress(ProgressFn fn) {
  onProgress_ = std::move(fn);
  return *this;
}

void HttpRequest::Send() {
  // done() is asked as well because a request aborted before it was sent has its result while
  // sent_ is still false.
  if (sent_ || done()) {
    Log::Error("HTTP {} {}: a request is sent once", MethodName(data_.method), LoggableUrl(data_.url));
    return;
  }
  HttpService& service = HttpService::Current();
  // Set before Start, which can finish the request at once when its download file cannot be made.
  sent_ = true;
  service.Start(shared_from_this());
}

void HttpRequest::Abort() {
  if (done()) return;
  // A request not yet sent has no service and no transport to cancel, so it is finished on the
  // spot.
  if (service_)
    service_->Abort(*this);
  else
    Finish(HttpResult::Aborted, "aborted");
}

detail::WaitAwaiter HttpRequest::Wait() {
  return WaitUntil([self = shared_from_this()] { return self->done(); });
}

std::string HttpRequest::responseHeader(std::string_view name) const {
  for (const auto& [key, value] : responseHeaders_)
    if (SameName(key, name)) return value;
  return {};
}

bool HttpRequest::OpenDownload(HttpTransport::Id id) {
  if (!toFile_) return true;
  // A name of its own per request, so two downloads of one file never share a part file.
  partName_ = downloadName_ + std::string(kPartMark) + std::to_string(id);
  const int fd = downloadFolder_ ? downloadFolder_.Create(partName_) : -1;
  partFile_ = fd < 0 ? nullptr : ::fdopen(fd, "wb");
  // A failed fdopen leaves the descriptor open; after a good one fclose closes it with the stream.
  if (fd >= 0 && !partFile_) ::close(fd);
  if (!partFile_) {
    dataFailed_ = true;
    error_ = "cannot write " + downloadPath_.string();
  }
  return partFile_ != nullptr;
}

void HttpRequest::Announce(uint64_t total) {
  total_ = total;
  // Refused before any of it arrives.
  if (!discardBody_ && total_ > maxBodySize_) RefuseBody();
}

bool HttpRequest::Receive(std::string_view chunk) {
  // A length refused in Announce stops the exchange here, at its first chunk, with nothing kept.
  if (dataFailed_) return false;
  if (discardBody_) {
    // Stopping here ends the exchange; the status already says how it went.
    bodyDiscarded_ = true;
    return false;
  }
  // Checked before the chunk is kept: a limit of 10 with 8 received takes 2 more bytes and refuses
  // 3.
  if (received_ + chunk.size() > maxBodySize_) {
    RefuseBody();
    return false;
  }
  if (partFile_) {
    if (std::fwrite(chunk.data(), 1, chunk.size(), partFile_) != chunk.size()) {
      dataFailed_ = true;
      error_ = "cannot write " + downloadPath_.string();
      return false;
    }
  } else {
    body_.append(chunk);
  }
  received_ += chunk.size();
  progressChanged_ = true;
  return true;
}

void HttpRequest::RefuseBody() {
  dataFailed_ = true;
  error_ = "response body larger than " + std::to_string(maxBodySize_) + " bytes";
}

void HttpRequest::Finish(HttpResult result, std::string error) {
  service_ = nullptr;
  if (partFile_) {
    // The stream buffers, so a full disk may show only when fclose writes the rest. The file is
    // also closed before it is renamed.
    const bool flushed = std::fclose(partFile_) == 0;
    partFile_ = nullptr;
    if (result == HttpResult::Success && !flushed) {
      result = HttpResult::DataError;
      error = "cannot write " + downloadPath_.string();
    }
    // A 304 can end as Success and still not be kept: the part file is deleted, the result stands
    // and a file already under the final name is left alone.
    const bool keep = result == HttpResult::Success && status_ >= 200 && status_ < 300;
    // Within the folder held open since the request was made.
    if (keep && !downloadFolder_.Rename(partName_, downloadName_)) {
      result = HttpResult::DataError;
      error = "cannot write " + downloadPath_.string();
    }
    // After a failed rename keep is still true; the changed result is what gets the part file
    // deleted.
    if (!keep || result != HttpResult::Success) downloadFolder_.DeleteFile(partName_);
  }
  // Only a complete response keeps its body (an error status explains itself
  // in it); what arrived of a cut-off or refused one is never read as a reply.
  if (result != HttpResult::Success && result != HttpResult::ProtocolError) std::string().swap(body_);
  result_ = result;
  error_ = std::move(error);
  if (logFailure_ && result != HttpResult::Success && result != HttpResult::Aborted)
    Log::Warning("HTTP {} {} failed: {}", MethodName(data_.method), LoggableUrl(data_.url), error_);
}

}  // namespace engine
