#pragma once
// The wire under HttpService: the real one is libcurl (CurlTransport); tests
// install a fake that records requests and answers when told to.
//
// A transport reports what it learns about an exchange only from inside
// Poll, so everything it says reaches the service on the main thread at the
// frame's delivery step.
#include <cstdint>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

using HttpHeaders = std::vector<std::pair<std::string, std::string>>;

enum class HttpMethod { Get, Post };

// The limit of a whole exchange for a caller that sets none, in seconds.
inline constexpr float kHttpDefaultTimeout = 60;

// What goes on the wire for one request.
struct HttpRequestData {
  HttpMethod method = HttpMethod::Get;
  std::string url;
  HttpHeaders headers;
  std::string body;            // sent with POST only
  float connectTimeout = 10;   // seconds; 0: the transport's own default
  float timeout = kHttpDefaultTimeout;  // seconds for the whole exchange; 0: none
  // A reply of 301, 302, 303, 307 or 308 with one Location is followed
  // (at most 10 in a row; 301-303 turn a POST into a GET, 307 and 308 repeat
  // it); one with two Locations ends the exchange as a connection failure.
  // Any other 3xx reply is the response. Off: every 3xx reply is.
  bool followRedirects = true;
  // A redirect is followed only to https, or to plain http on the loopback
  // host (IsSecureOrLoopbackUrl); any other target ends the exchange as a
  // connection failure before that host is asked.
  bool secureRedirectsOnly = false;
};

// Why an exchange ended without a complete response.
enum class HttpFailure { None, Connection, TimedOut };

class HttpTransport {
 public:
  using Id = uint64_t;

  class Events {
   public:
    // Once per exchange, before any body, with the final response's status
    // and headers (after redirects).
    virtual void OnResponse(Id id, int status, HttpHeaders headers) = 0;
    // False stops the exchange; the transport then reports it done.
    virtual bool OnBody(Id id, std::string_view chunk) = 0;
    // Last report of an exchange.
    virtual void OnDone(Id id, HttpFailure failure, std::string errorText) = 0;

   protected:
    ~Events() = default;
  };

  virtual ~HttpTransport() = default;
  virtual void Start(Id id, const HttpRequestData& data) = 0;
  // Drops an exchange without reporting it again. Never called from inside Poll.
  virtual void Cancel(Id id) = 0;
  virtual void Poll(Events& events) = 0;
};

}  // namespace engine
