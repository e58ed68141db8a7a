#pragma once
// The engine's HTTP server: owns the transport (libcurl unless a test
// installs another), polls it in the frame's delivery step and runs every
// request's callbacks there, on the main thread. Requests still in flight
// when the engine ends are aborted without calling back.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/platform/HttpTransport.h"

namespace engine {

class HttpRequest;

class HttpService final : public EngineService, private HttpTransport::Events {
 public:
  static constexpr ServiceSlot kSlot = ServiceSlot::Http;
  HttpService();
  ~HttpService() override;

  // The current engine's service.
  static HttpService& Current();

  // Replaces the transport; requests in flight on the old one are aborted.
  void SetTransport(std::unique_ptr<HttpTransport> transport);
  size_t inFlight() const { return inFlight_.size(); }

  void OnDeliver() override;

 private:
  friend class HttpRequest;
  void Start(std::shared_ptr<HttpRequest> request);
  void Abort(HttpRequest& request);
  HttpTransport& transport();
  HttpRequest* Find(HttpTransport::Id id) const;
  void AbortAll();

  void OnResponse(HttpTransport::Id id, int status, HttpHeaders headers) override;
  bool OnBody(HttpTransport::Id id, std::string_view chunk) override;
  void OnDone(HttpTransport::Id id, HttpFailure failure, std::string errorText) override;

  // A request whose completion callback has not run yet; the transport's
  // failure is kept until the request is finished.
  struct Ended {
    std::shared_ptr<HttpRequest> request;
    HttpFailure failure;
    std::string errorText;
  };

  std::unique_ptr<HttpTransport> transport_;
  std::map<HttpTransport::Id, std::shared_ptr<HttpRequest>> inFlight_;  // in sending order
  std::vector<Ended> ended_;  // in the order they ended
  HttpTransport::Id nextId_ = 1;
};

}  // namespace engine
