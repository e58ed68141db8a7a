#include "engine/platform/CurlTransport.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <charconv>
#include <chrono>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/platform/Url.h"

namespace engine {
namespace {

using Clock = std::chrono::steady_clock;

CURLM* Multi(void* m) { return static_cast<CURLM*>(m); }

void GlobalInit() {
  static const bool done = [] { return curl_global_init(CURL_GLOBAL_DEFAULT) == CURLE_OK; }();
  if (!done) throw std::runtime_error("libcurl could not be initialised");
}

long Millis(float seconds) { return static_cast<long>(seconds * 1000.0f + 0.5f); }

// The statuses that send the client elsewhere; any other 3xx reply is the
// response itself, whatever Location it carries.
bool IsRedirect(int status) {
  return status == 301 || status == 302 || status == 303 || status == 307 || status == 308;
}

bool SameNameNoCase(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

// The address a Location value leads to from the current one, read as curl
// reads a redirect; empty when it does not parse.
std::string ResolveLocation(const std::string& current, const std::string& location) {
  CURLU* url = curl_url();
  if (!url) return {};
  std::string resolved;
  char* text = nullptr;
  if (curl_url_set(url, CURLUPART_URL, current.c_str(), 0) == CURLUE_OK &&
      curl_url_set(url, CURLUPART_URL, location.c_str(), CURLU_URLENCODE | CURLU_ALLOW_SPACE) == CURLUE_OK &&
      curl_url_get(url, CURLUPART_URL, &text, 0) == CURLUE_OK)
    resolved = text;
  curl_free(text);
  curl_url_cleanup(url);
  return resolved;
}

}  // namespace

// One exchange: a request and the redirects it is sent on. Each hop is a
// transfer of its own with curl's following turned off, so the address
// judged is the address asked, and a redirect's body is never read.
struct CurlTransport::Transfer {
  CurlTransport* owner = nullptr;
  Id id = 0;
  CURL* easy = nullptr;
  curl_slist* headers = nullptr;
  HttpRequestData request;  // of the current hop; owns the POST body curl reads from
  Clock::time_point deadline = Clock::time_point::max();
  int redirects = 0;
  HttpHeaders responseHeaders;
  bool responded = false;
  int hopStatus = 0;     // of the response being received
  std::string nextUrl;   // where the current hop's redirect leads, once judged
  std::string refusal;   // why the exchange was stopped at a redirect
  char errorBuffer[CURL_ERROR_SIZE] = {};

  ~Transfer() { Release(); }

  void Release() {
    if (easy) curl_easy_cleanup(easy);
    if (headers) curl_slist_free_all(headers);
    easy = nullptr;
    headers = nullptr;
  }

  // Makes the transfer of the current hop. False when the exchange's time is up.
  bool Prepare() {
    Release();
    responseHeaders.clear();
    hopStatus = 0;
    nextUrl.clear();
    errorBuffer[0] = '\0';
    easy = curl_easy_init();
    if (!easy) throw std::runtime_error("libcurl could not make a transfer");
    CURL* e = easy;
    curl_easy_setopt(e, CURLOPT_URL, request.url.c_str());
    curl_easy_setopt(e, CURLOPT_PROTOCOLS_STR, "http,https");
    curl_easy_setopt(e, CURLOPT_FOLLOWLOCATION, 0L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYPEER, 1L);
    curl_easy_setopt(e, CURLOPT_SSL_VERIFYHOST, 2L);
    curl_easy_setopt(e, CURLOPT_NOSIGNAL, 1L);
    curl_easy_setopt(e, CURLOPT_ERRORBUFFER, errorBuffer);
    if (request.connectTimeout > 0) curl_easy_setopt(e, CURLOPT_CONNECTTIMEOUT_MS, Millis(request.connectTimeout));
    if (deadline != Clock::time_point::max()) {
      // The time-out is of the whole exchange, so each hop gets what is left of it.
      const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now()).count();
      if (left <= 0) return false;
      curl_easy_setopt(e, CURLOPT_TIMEOUT_MS, static_cast<long>(left));
    }
    if (request.method == HttpMethod::Post) {
      curl_easy_setopt(e, CURLOPT_POST, 1L);
      curl_easy_setopt(e, CURLOPT_POSTFIELDS, request.body.data());
      curl_easy_setopt(e, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
    }
    for (const auto& [name, value] : request.headers)
      headers = curl_slist_append(headers, (name + ": " + value).c_str());
    // Waiting for "100 Continue" before a large body only adds a round trip.
    headers = curl_slist_append(headers, "Expect:");
    curl_easy_setopt(e, CURLOPT_HTTPHEADER, headers);
    curl_easy_setopt(e, CURLOPT_HEADERFUNCTION, &Transfer::OnHeader);
    curl_easy_setopt(e, CURLOPT_HEADERDATA, this);
    curl_easy_setopt(e, CURLOPT_WRITEFUNCTION, &Transfer::OnWrite);
    curl_easy_setopt(e, CURLOPT_WRITEDATA, this);
    curl_easy_setopt(e, CURLOPT_PRIVATE, this);
    return true;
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
    // Each status line starts a new response (a 100 Continue before the
    // real one); only the last one's headers are reported.
    if (line.starts_with("HTTP/")) {
      t->responseHeaders.clear();
      t->hopStatus = 0;
      const size_t space = line.find(' ');
      if (space != std::string_view::npos)
        std::from_chars(line.data() + space + 1, line.data() + line.size(), t->hopStatus);
    } else if (line.empty()) {
      // The end of one response's headers: a redirect is judged here, and
      // this hop ends before its body.
      if (t->Redirected()) return 0;
    } else if (const size_t colon = line.find(':'); colon != std::string_view::npos && colon > 0) {
      std::string_view value = line.substr(colon + 1);
      while (!value.empty() && (value.front() == ' ' || value.front() == '\t')) value.remove_prefix(1);
      while (!value.empty() && (value.back() == ' ' || value.back() == '\t')) value.remove_suffix(1);
      t->responseHeaders.emplace_back(std::string(line.substr(0, colon)), std::string(value));
    }
    return size * count;
  }

  // True when the response just in ends this hop: a redirect to follow
  // (nextUrl), or one refused (refusal).
  bool Redirected() {
    if (!request.followRedirects || !IsRedirect(hopStatus)) return false;
    const std::string* location = nullptr;
    int locations = 0;
    for (const auto& [name, value] : responseHeaders)
      if (SameNameNoCase(name, "location")) {
        location = &value;
        ++locations;
      }
    if (locations == 0 || location->empty()) return false;
    // The target stays out of the texts: its query may hold keys.
    if (locations > 1) {
      refusal = "a redirect with more than one Location was refused";
      return true;
    }
    if (redirects >= kMaxRedirects) {
      refusal = "more than " + std::to_string(kMaxRedirects) + " redirects were refused";
      return true;
    }
    nextUrl = ResolveLocation(request.url, *location);
    if (nextUrl.empty()) {
      refusal = "a redirect to an address that cannot be read was refused";
      return true;
    }
    if (request.secureRedirectsOnly && !IsSecureOrLoopbackUrl(nextUrl)) {
      nextUrl.clear();
      refusal = "a redirect to an address that is neither https nor the loopback host was refused";
      return true;
    }
    return true;
  }

  // The request for the hop the redirect leads to: 307 and 308 repeat it as
  // it was; 301, 302 and 303 turn a POST into a GET without its body.
  void FollowRedirect() {
    ++redirects;
    request.url = std::move(nextUrl);
    if (request.method == HttpMethod::Post && hopStatus != 307 && hopStatus != 308) {
      request.method = HttpMethod::Get;
      std::string().swap(request.body);
      std::erase_if(request.headers, [](const auto& h) { return SameNameNoCase(h.first, "content-type"); });
    }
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
  if (data.timeout > 0) t->deadline = Clock::now() + std::chrono::milliseconds(Millis(data.timeout));
  t->Prepare();
  curl_multi_add_handle(Multi(multi_), t->easy);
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
    HttpFailure failure = HttpFailure::None;
    std::string text;
    if (!t->nextUrl.empty()) {
      // The hop was ended at its redirect's headers on purpose; the next one starts now.
      curl_multi_remove_handle(Multi(multi_), t->easy);
      t->FollowRedirect();
      if (t->Prepare()) {
        curl_multi_add_handle(Multi(multi_), t->easy);
        continue;
      }
      failure = HttpFailure::TimedOut;
      text = "timed out while following a redirect";
    } else if (code == CURLE_OK) {
      // An empty body never reaches the write callback.
      t->Respond();
    } else {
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
