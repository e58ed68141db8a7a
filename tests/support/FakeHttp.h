#pragma once
// A fake HTTP transport: records every request and answers only when a test
// says so, so replies can come late, never, or in any order.
#include <functional>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/platform/HttpTransport.h"

namespace testsupport {

class FakeHttp : public engine::HttpTransport {
 public:
  struct Request {
    Id id = 0;
    engine::HttpRequestData data;
    bool cancelled = false;
    bool answered = false;
    // The request header of that name, any letter case; empty if none.
    std::string Header(std::string_view name) const;
  };
  struct Answer {
    int status = 200;
    std::string body;
    engine::HttpHeaders headers;  // Content-Length is added when missing
    engine::HttpFailure failure = engine::HttpFailure::None;  // a failure sends no response
    std::string errorText;
  };
  using Responder = std::function<std::optional<Answer>(const Request&)>;

  // Makes a fake the current engine's transport; the engine owns it.
  static FakeHttp& Install();

  // Every request sent, in sending order.
  const std::vector<Request>& requests() const { return requests_; }
  // The last request whose URL contains the text, or none.
  const Request* Find(std::string_view urlPart) const;
  // Requests sent and neither answered nor cancelled.
  size_t pending() const;

  // Answers reach their requests at the next poll, in the order given.
  void Respond(size_t index, Answer answer);
  void Respond(size_t index, int status, std::string body = {}, engine::HttpHeaders headers = {});
  void Fail(size_t index, engine::HttpFailure failure, std::string errorText = "fake failure");
  // Answers each new request as it is sent (reaching it at the next poll),
  // unless the responder gives none.
  void SetResponder(Responder responder) { responder_ = std::move(responder); }
  // Bodies arrive in chunks of this many bytes (0: in one piece).
  void SetChunkSize(size_t bytes) { chunkSize_ = bytes; }

  void Start(Id id, const engine::HttpRequestData& data) override;
  void Cancel(Id id) override;
  void Poll(Events& events) override;

 private:
  struct Queued {
    size_t index;
    Answer answer;
  };
  void Deliver(Events& events, Request& request, const Answer& answer);

  std::vector<Request> requests_;
  std::vector<Queued> queued_;
  Responder responder_;
  size_t chunkSize_ = 0;
};

}  // namespace testsupport
