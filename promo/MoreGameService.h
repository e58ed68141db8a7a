#pragma once
// The exchanges with the promotion service: JSON POSTs carrying the
// client's header set, and plain GETs of media and package files.
//
// Every request has a time-out and a cap on what it takes in, and none
// writes its failure to the log: the senders decide what is said. Service
// requests never follow a redirect: their headers hold the key, so a 3xx
// reply counts as a failed request. Media follow redirects only to https
// (or plain http to the loopback host), packages none.
#include <cstdint>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/core/Json.h"
#include "engine/platform/HttpRequest.h"

class MoreGameService {
 public:
  static constexpr const char* kAppLaunchPath = "/api/sdk/v5/appLaunch";
  static constexpr const char* kAdListPath = "/api/sdk/v5/adList";
  static constexpr const char* kClickPath = "/api/sdk/v5/click";
  static constexpr const char* kDisplayPath = "/api/sdk/v5/display";
  static constexpr const char* kFeedbackPath = "/api/sdk/v5/feedback";

  static constexpr float kServiceTimeout = 30;
  static constexpr float kMediaTimeout = 300;
  static constexpr float kPackageTimeout = 1800;
  static constexpr uint64_t kMaxReplyBytes = uint64_t{1} << 20;
  static constexpr uint64_t kMaxPackageBytes = uint64_t{512} << 20;
  // Retry delays double up to this, so a long outage never overflows them.
  static constexpr float kMaxRetryDelay = 600;

  using Body = std::vector<std::pair<std::string, engine::Json>>;

  // The body as a JSON object with its keys in the given order.
  static std::string WriteBody(const Body& body);
  // A POST of the body to the address with the client's header set, sent.
  static std::shared_ptr<engine::HttpRequest> Post(const std::string& address, const Body& body);
  // The same for a report, which has no receiver: its reply is dropped unread.
  static std::shared_ptr<engine::HttpRequest> Report(const std::string& address, const Body& body);
  // A plain GET streamed into the file of the data folder (renamed into place
  // only when whole), sent. Without redirects for packages, which could be
  // led off https.
  static std::shared_ptr<engine::HttpRequest> Download(const std::string& url, const std::string& file,
                                                       float timeout, uint64_t maxBytes, bool followRedirects);
  // No complete 2xx response.
  static bool Failed(const engine::HttpRequest& request);
  // The reply envelope: a JSON object with an integer "code". Throws
  // MoreGameAdReader::Error when the text cannot be read as one.
  static engine::Json ReadEnvelope(const engine::HttpRequest& request);
  static float NextDelay(float delay);
};
