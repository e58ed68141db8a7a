#pragma once
// A promotion service on the loopback server that speaks the client's
// protocol: the launch, ad-list, click, display and feedback exchanges with
// their reply envelopes, and media and package files over plain GET. Each
// path can be switched to fail in the ways the client must survive.
#include <map>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

#include "engine/core/Json.h"
#include "support/LoopbackServer.h"

namespace testsupport {

class PromoService {
 public:
  enum class Fault {
    None,
    ServerError,  // HTTP 500
    Refusal,      // "code" 1 with a "msg"
    NotJson,      // a body that is not JSON
    NoCode,       // an envelope without "code"
    NullData,     // "code" 0 with "data" null
    Malformed,    // launch: a "data" entry without "site"; ad list: an ad without "material"
    Slow,         // the normal answer sent in eight pieces over a fifth of a second
    CutShort,     // half the body, then the connection drops
    Redirect,     // the redirect's status and Location headers (302 to one target unless set)
    Huge,         // a body of 4 MiB
    Deep,         // an envelope nested 10000 levels deep
  };

  static constexpr const char* kLaunch = "/api/sdk/v5/appLaunch";
  static constexpr const char* kAdList = "/api/sdk/v5/adList";
  static constexpr const char* kClick = "/api/sdk/v5/click";
  static constexpr const char* kDisplay = "/api/sdk/v5/display";
  static constexpr const char* kFeedback = "/api/sdk/v5/feedback";

  PromoService();

  // "http://127.0.0.1:<port>", the value of the client's "promo.host".
  std::string host() const;
  LoopbackServer& server() { return server_; }

  // The launch reply's "data" entries, as given.
  void SetSites(std::vector<engine::Json> entries);
  // The ad the ad list answers for a site; null answers "data": null.
  void SetAd(const std::string& site, engine::Json ad);
  // A file at /files/<name>.
  void ServeFile(const std::string& name, std::string bytes);
  std::string FileUrl(std::string_view name) const;

  // The next `times` requests to the path (all of them with -1) fail so.
  void SetFault(const std::string& path, Fault fault, int times = -1);
  // Requests to the path get no answer until the service stops.
  void Hang(const std::string& path) { server_.Hang(path); }
  void SetRedirectTarget(std::string location) { SetRedirect(302, {std::move(location)}); }
  // Any status, and a Location header for each entry.
  void SetRedirect(int status, std::vector<std::string> locations);

  std::vector<LoopbackServer::Request> Requests(std::string_view path) const;
  // The JSON bodies of the requests to a path.
  std::vector<engine::Json> Bodies(std::string_view path) const;

 private:
  LoopbackServer::Reply Answer(const std::string& path, const LoopbackServer::Request& request);
  LoopbackServer::Reply Normal(const std::string& path, const LoopbackServer::Request& request);
  Fault TakeFault(const std::string& path);

  LoopbackServer server_;
  mutable std::mutex mutex_;
  std::vector<engine::Json> sites_;
  std::map<std::string, engine::Json> ads_;
  std::map<std::string, std::string> files_;
  std::map<std::string, std::pair<Fault, int>> faults_;
  int redirectStatus_ = 302;
  std::vector<std::string> redirectLocations_;
};

}  // namespace testsupport
