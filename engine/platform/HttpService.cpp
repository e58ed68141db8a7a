/*
 * Carries requests from Start to their callbacks. A request sits in inFlight_ under its id while
 * the transport works on it and moves to ended_ when it is done or aborted; OnDeliver polls,
 * settles the results and then calls back, in that order. The transport's events name a request by
 * id and only record what came, and an id no longer in the map is ignored, so a report that
 * follows an abort changes nothing.
 */
#include "engine/platform/HttpService.h"

#include <cctype>
#include <charconv>

#include "engine/platform/CurlTransport.h"
#include "engine/platform/HttpRequest.h"

namespace engine {
namespace {

// 0 (unknown) when absent or not a plain number.
uint64_t ContentLength(const HttpHeaders& headers) {
  constexpr std::string_view kName = "content-length";
  for (const auto& [name, value] : headers) {
    if (name.size() != kName.size()) continue;
    bool same = true;
    for (size_t i = 0; i < name.size(); ++i)
      same = same && std::tolower(static_cast<unsigned char>(name[i])) == kName[i];
    if (!same) continue;
    uint64_t length = 0;
    const auto [end, ec] = std::from_chars(value.data(), value.data() + value.size(), length);
    // "1024" gives 1024. "10, 10" stops at the comma and a number too large for 64 bits fails, so
    // both give 0. The first header of that name decides.
    return ec == std::errc() && end == value.data() + value.size() ? length : 0;
  }
  return 0;
}

}  // namespace

HttpService::HttpService() = default;

HttpService::~HttpService() { AbortAll(); }

HttpService& HttpService::Current() { return Engine::Current().Service<HttpService>(); }

void HttpService::SetTransport(std::unique_ptr<HttpTransport> transport) {
  std::vector<std::shared_ptr<HttpRequest>> running;
  // A copy, because Abort erases from inFlight_. The requests are cancelled on the old transport
  // before it is replaced.
  for (const auto& [id, request] : inFlight_) running.push_back(request);
  for (const auto& request : running) Abort(*request);
  transport_ = std::move(transport);
}

HttpTransport& HttpService::transport() {
  // Made at the first need, and again after SetTransport was given null.
  if (!transport_) transport_ = std::make_unique<CurlTransport>();
  return *transport_;
}

void HttpService::Start(std::shared_ptr<HttpRequest> request) {
  const HttpTransport::Id id = nextId_++;
  request->id_ = id;
  // Without its file the request never reaches the transport. It enters ended_ already finished,
  // so its completion runs in OnDeliver and not inside Send.
  if (!request->OpenDownload(id)) {
    std::string error = request->error_;
    request->Finish(HttpResult::DataError, std::move(error));
    ended_.push_back({std::move(request), HttpFailure::None, {}});
    return;
  }
  HttpTransport& wire = transport();
  request->service_ = this;
  inFlight_[id] = request;
  wire.Start(id, request->data_);
}

void HttpService::Abort(HttpRequest& request) {
  if (request.done()) return;
  const auto it = inFlight_.find(request.id_);
  if (it == inFlight_.end()) return;
  // The map's pointer may be the last one: this keeps the request alive past the erase and hands
  // it to ended_.
  std::shared_ptr<HttpRequest> kept = it->second;
  inFlight_.erase(it);
  transport_->Cancel(request.id_);
  request.Finish(HttpResult::Aborted, "aborted");
  ended_.push_back({std::move(kept), HttpFailure::None, {}});
}

void HttpService::AbortAll() {
  for (auto& [id, request] : inFlight_) {
    if (transport_) transport_->Cancel(id);
    request->Finish(HttpResult::Aborted, "the engine ended");
  }
  // Nobody is left to call back; dropping the callbacks also frees whatever
  // they captured (often the request itself).
  auto drop = [](HttpRequest& r) {
    r.onComplete_ = nullptr;
    r.onProgress_ = nullptr;
  };
  // The containers are cleared only afterwards, so a request kept alive by its own callback is not
  // destroyed while that callback is being dropped.
  for (auto& [id, request] : inFlight_) drop(*request);
  for (Ended& e : ended_) drop(*e.request);
  inFlight_.clear();
  ended_.clear();
}

HttpRequest* HttpService::Find(HttpTransport::Id id) const {
  const auto it = inFlight_.find(id);
  return it == inFlight_.end() ? nullptr : it->second.get();
}

void HttpService::OnResponse(HttpTransport::Id id, int status, HttpHeaders headers) {
  HttpRequest* request = Find(id);
  if (!request) return;
  request->status_ = status;
  request->Announce(ContentLength(headers));
  request->responseHeaders_ = std::move(headers);
  request->progressChanged_ = true;
}

bool HttpService::OnBody(HttpTransport::Id id, std::string_view chunk) {
  HttpRequest* request = Find(id);
  return request && request->Receive(chunk);
}

void HttpService::OnDone(HttpTransport::Id id, HttpFailure failure, std::string errorText) {
  const auto it = inFlight_.find(id);
  if (it == inFlight_.end()) return;
  // The result stays open until the poll is over; OnDeliver then decides it from the failure and
  // the request's own flags.
  ended_.push_back({it->second, failure, std::move(errorText)});
  inFlight_.erase(it);
}

void HttpService::OnDeliver() {
  if (transport_ && !inFlight_.empty()) transport_->Poll(*this);
  // Every request that ended in this poll is finished before any callback
  // runs, so callbacks see each request's final state.
  for (Ended& e : ended_) {
    HttpRequest& r = *e.request;
    // Aborted, or failed in Start: only its completion is still owed.
    if (r.done()) continue;
    // Asked first: an exchange stopped from Receive may be reported as a failure too, and the
    // request's own error says why.
    if (r.dataFailed_) {
      std::string error = r.error_;
      r.Finish(HttpResult::DataError, std::move(error));
    } else if (r.bodyDiscarded_ && r.status_ != 0) {
      // Ended on purpose at the first byte of body: the status decides.
      if (r.status_ >= 400)
        r.Finish(HttpResult::ProtocolError, "HTTP " + std::to_string(r.status_));
      else
        r.Finish(HttpResult::Success, {});
    } else if (e.failure == HttpFailure::TimedOut) {
      // Comes before the status checks, so a 200 whose body was cut off by the time limit is no
      // success.
      r.Finish(HttpResult::TimedOut, e.errorText.empty() ? "timed out" : e.errorText);
    } else if (e.failure == HttpFailure::Connection || r.status_ == 0) {
      r.Finish(HttpResult::ConnectionError, e.errorText.empty() ? "no response" : e.errorText);
    } else if (r.status_ >= 400) {
      r.Finish(HttpResult::ProtocolError, "HTTP " + std::to_string(r.status_));
    } else {
      r.Finish(HttpResult::Success, {});
    }
  }
  // Callbacks may send, abort or end requests; those changes show in the
  // next delivery.
  std::vector<std::shared_ptr<HttpRequest>> running;
  for (const auto& [id, request] : inFlight_) running.push_back(request);
  const std::vector<Ended> ended = std::move(ended_);
  ended_.clear();
  auto progress = [](HttpRequest& r) {
    if (!r.progressChanged_) return;
    // Several chunks in one poll make one call, with the latest counts.
    r.progressChanged_ = false;
    if (r.onProgress_)
      CallContained("HTTP progress", nullptr, [&r] { r.onProgress_(r.received_, r.total_); });
  };
  // An earlier callback in this loop may have aborted a later request, hence the check of done().
  for (const auto& request : running)
    if (!request->done()) progress(*request);
  for (const Ended& e : ended) {
    HttpRequest& r = *e.request;
    if (r.result_ != HttpResult::Aborted) progress(r);
    // Moved to a local so that it runs once. If it captured the request's own shared pointer, that
    // cycle ends when the local goes.
    HttpRequest::CompleteFn complete = std::move(r.onComplete_);
    r.onComplete_ = nullptr;
    r.onProgress_ = nullptr;
    if (complete) CallContained("HTTP completion", nullptr, [&] { complete(r); });
  }
}

}  // namespace engine
