#include "engine/platform/CurlTransport.h"

#include <curl/curl.h>

#include <charconv>
#include <stdexcept>
#include <string>

#include "engine/platform/Url.h"

namespace engine {
namespace {

CURLM* Multi(void* m) { return static_cast<CURLM*>(m); }

void GlobalInit() {
  static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  if (!done) throw std::runtime_error("libcurl could not be initialised");
}

long Millis(float seconds) { return static_cast<long>(seconds * 1000.0f + 0.5f); }

bool IsFollowedRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

// The address a Location value leads to from the current one; empty when it does not parse.
std::string ResolveLocation(const std::string& current, const std::string& location) {
  CURLU* url = curl_url();
  if (!url) return {};
  std::string resolved;
  char* text = nullptr;
  if (curl_url_set(url, CURLUPART_URL, current.c_str(), 0) == CURLUE_OK &&
      curl_url_set(url, CURLUPART_URL, location.c_str(), 0) == CURLUE_OK &&
      curl_url_get(url, CURLUPART_URL, &text, 0) == CURLUE_OK)
    resolved = text;
  curl_free(text);
  curl_url_cleanup(url);
  return resolved;
}

}  // namespace

struct CurlTransport::Transfer {
  CurlTransport* owner = nullptr;
  Id id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  HttpRequestData request;  // owns the POST body curl reads from
  HttpHeaders responseHeaders;
  bool responded = false;
  std::string currentUrl;  // of the response being received, after the redirects so far
  int hopStatus = 0;       // of the response being received
  std::string refusal;     // why the transfer was stopped at a redirect
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Transfer() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
  }

  void Respond() {
    if (responded) return;
    responded = true;
    long status = 0;
    curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &status);
    owner->events_->OnResponse(id, static_cast<int>(status), std::move(responseHeaders));
  }

  static size_t OnHeader(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    std::string_view line(data, size * count);
    while (!line.empty() && (line.back() == '\n' || line.back() == '\r')) line.remove_suffix(1);
    // Each status line starts a new response (a redirect hop, a 100 Continue);
    // only the last one's headers are reported.
    if (line.starts_with("HTTP/")) {
      t->responseHeaders.clear();
      t->hopStatus = 0;
      const size_t space = line.find(' ');
      if (space != std::string_view::npos)
        std::from_chars(line.data() + space + 1, line.data() + line.size(), t->hopStatus);
    } else if (line.empty()) {
      // The end of one response's headers: a redirect is judged before curl follows it.
      if (!t->MayFollow()) return 0;
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
      std::string_view value = line.substr(colon + 1);
      while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
      t->responseHeaders.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }
    return size * count;
  }

  bool MayFollow() {
    if (!request.followRedirects || !request.secureRedirectsOnly || !IsFollowedRedirect(hopStatus)) return true;
    std::string location;
    for (const auto& [name, value] : responseHeaders)
      if (curl_strequal(name.c_str(), "location")) location = value;
    if (location.empty()) return true;
    const std::string next = ResolveLocation(currentUrl, location);
    if (next.empty() || !IsSecureOrLoopbackUrl(next)) {
      // The target stays out of the text: its query may hold keys.
      refusal = "a redirect to an address that is neither https nor the loopback host was refused";
      return false;
    }
    currentUrl = next;
    return true;
  }

  static size_t OnWrite(char* data, size_t size, size_t count, void* self) {
    auto* t = static_cast<Transfer*>(self);
    t->Respond();
    // Returning less than given makes curl end the transfer with a write error.
    return t->owner->events_->OnBody(t->id, std::string_view(data, size * count)) ? size * count : 0;
  }
};

CurlTransport::CurlTransport() {
  GlobalInit();
  multi_ = curl_multi_init();
  if (!multi_) throw std::runtime_error("libcurl could not make a multi handle");
}

CurlTransport::~CurlTransport() {
  while (!transfers_.empty()) Remove(transfers_.begin()->first);
  curl_multi_cleanup(Multi(multi_));
}

void CurlTransport::Start(Id id, const HttpRequestData& data) {
  auto t = std::make_unique<Transfer>();
  t->owner = this;
  t->id = id;
  t->request = data;
  t->currentUrl = data.url;
  t->easy = curl_easy_init();
  if (!t->easy) throw std::runtime_error("libcurl could not make a transfer");
  CURL* e = t->easy;
  curl_easy_setopt(e, CURLOPT_URL, t->request.url.c_str());
  curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, t->request.followRedirects ? 1L : 0L);
  curl_easy_setopt(e, CURLOPT_MAXREDIRS, 10L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
  curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
  curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(e, CURLOPT_ERRORBUFFER, t->errorBuffer);
  if (t->request.connectTimeout > 0) curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Millis(t->request.connectTimeout));
  if (t->request.timeout > 0) curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, Millis(t->request.timeout));
  if (t->request.method == HttpMethod::Post) {
    curl_easy_setopt(e, CURLOPT_POST, 1L);
    curl_easy_setopt(e, CURLOPT_POSTFIELDS, t->request.body.data());
    curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(t->request.body.size()));
  }
  for (const auto& [name, value] : t->request.headers)
    t->headers = curl_slist_append(t->headers, (name + ": " + value).c_str());
  // Waiting for "100 Continue" before a large body only adds a round trip.
  t->headers = curl_slist_append(t->headers, "Expect:");
  curl_easy_setopt(e, CURLOPT_HTTPHEADER, t->headers);
  curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
  curl_easy_setopt(e, CURLOPT_HEADERDATA, t.get());
  curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnWrite);
  curl_easy_setopt(e, CURLOPT_WRITEDATA, t.get());
  curl_easy_setopt(e, CURLOPT_PRIVATE, t.get());
  curl_multi_add_handle(Multi(multi_), e);
  transfers_[id] = std::move(t);
}

void CurlTransport::Cancel(Id id) { Remove(id); }

void CurlTransport::Remove(Id id) {
  const auto it = transfers_.find(id);
  if (it == transfers_.end()) return;
  curl_multi_remove_handle(Multi(multi_), it->second->easy);
  transfers_.erase(it);
}

void CurlTransport::Poll(Events& events) {
  events_ = &events;
  int running = 0;
  curl_multi_perform(Multi(multi_), &running);
  int left = 0;
  while (CURLMsg* msg = curl_multi_info_read(Multi(multi_), &left)) {
    if (msg->msg != CURLMSG_DONE) continue;
    char* raw = nullptr;
    curl_easy_getinfo(msg->easy_handle, CURLINFO_PRIVATE, &raw);
    auto* t = reinterpret_cast<Transfer*>(raw);
    if (!t) continue;
    const CURLcode code = msg->data.result;
    // An empty body never reaches the write callback.
    if (code == CURLE_OK) t->Respond();
    HttpFailure failure = HttpFailure::None;
    std::string text;
    if (code != CURLE_OK) {
      failure = code == CURLE_OPERATION_TIMEDOUT ? HttpFailure::TimedOut : HttpFailure::Connection;
      text = !t->refusal.empty() ? t->refusal : t->errorBuffer[0] ? t->errorBuffer : curl_easy_strerror(code);
    }
    const Id id = t->id;
    Remove(id);
    events.OnDone(id, failure, std::move(text));
  }
  events_ = nullptr;
}

}  // namespace engine
