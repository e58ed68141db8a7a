/*
 * Stands in for the network: Start records a request, Respond and Fail queue an answer for it by
 * its index, and Poll hands the queued answers to the engine's events. Requests stay in the list
 * after they end, so an index keeps its meaning for the whole test.
 */
#include "support/FakeHttp.h"

#include <algorithm>
#include <cctype>
#include <memory>
#include <stdexcept>

#include "engine/platform/HttpService.h"

namespace testsupport {
namespace {

bool SameName(std::string_view a, std::string_view b) {
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
           return std::tolower(static_cast<unsigned char>(x)) == std::tolower(static_cast<unsigned char>(y));
         });
}

}  // namespace

std::string FakeHttp::Request::Header(std::string_view name) const {
  for (const auto& [key, value] : data.headers)
    if (SameName(key, name)) return value;
  return {};
}

FakeHttp& FakeHttp::Install() {
  auto fake = std::make_unique<FakeHttp>();
  // The reference is taken before the pointer is moved away; the object itself stays where it is
  // on the heap.
  FakeHttp& ref = *fake;
  engine::HttpService::Current().SetTransport(std::move(fake));
  return ref;
}

const FakeHttp::Request* FakeHttp::Find(std::string_view urlPart) const {
  for (auto it = requests_.rbegin(); it != requests_.rend(); ++it)
    if (it->data.url.find(urlPart) != std::string::npos) return &*it;
  return nullptr;
}

size_t FakeHttp::pending() const {
  return static_cast<size_t>(
      std::count_if(requests_.begin(), requests_.end(), [](const Request& r) { return !r.answered && !r.cancelled; }));
}

void FakeHttp::Respond(size_t index, Answer answer) {
  if (index >= requests_.size()) throw std::out_of_range("no such fake HTTP request");
  queued_.push_back({index, std::move(answer)});
}

void FakeHttp::Respond(size_t index, int status, std::string body, engine::HttpHeaders headers) {
  Respond(index, Answer{status, std::move(body), std::move(headers)});
}

void FakeHttp::Fail(size_t index, engine::HttpFailure failure, std::string errorText) {
  Respond(index, Answer{0, {}, {}, failure, std::move(errorText)});
}

void FakeHttp::Start(Id id, const engine::HttpRequestData& data) {
  requests_.push_back({id, data});
  if (!responder_) return;
  // The answer is only queued, so the sender never gets its reply from inside Start.
  if (std::optional<Answer> answer = responder_(requests_.back())) Respond(requests_.size() - 1, std::move(*answer));
}

void FakeHttp::Cancel(Id id) {
  // Only marks the request. An answer already queued for it is dropped at the next poll.
  for (Request& r : requests_)
    if (r.id == id) r.cancelled = true;
}

void FakeHttp::Poll(Events& events) {
  // Takes the whole queue first, so answers queued by the callbacks below wait for the next poll.
  const std::vector<Queued> batch = std::move(queued_);
  queued_.clear();
  for (const Queued& q : batch) {
    Request& request = requests_[q.index];
    // Like a real wire, an exchange that ended or was dropped says nothing more.
    if (request.answered || request.cancelled) continue;
    // Set before delivery, so a second answer queued for the same request is skipped.
    request.answered = true;
    Deliver(events, request, q.answer);
  }
}

void FakeHttp::Deliver(Events& events, Request& request, const Answer& answer) {
  if (answer.failure != engine::HttpFailure::None) {
    events.OnDone(request.id, answer.failure, answer.errorText);
    return;
  }
  engine::HttpHeaders headers = answer.headers;
  if (std::none_of(headers.begin(), headers.end(), [](const auto& h) { return SameName(h.first, "Content-Length"); }))
    headers.emplace_back("Content-Length", std::to_string(answer.body.size()));
  events.OnResponse(request.id, answer.status, std::move(headers));
  // With a chunk size of 4, a body of 10 bytes arrives as 4, 4 and 2. The minimum of 1 is for an
  // empty body, which gets no OnBody call.
  const size_t chunk = chunkSize_ ? chunkSize_ : std::max<size_t>(answer.body.size(), 1);
  for (size_t at = 0; at < answer.body.size(); at += chunk) {
    // A receiver that refuses a chunk gets no more of the body, and the exchange ends with this
    // one OnDone.
    if (!events.OnBody(request.id, std::string_view(answer.body).substr(at, chunk))) {
      events.OnDone(request.id, engine::HttpFailure::Connection, "write refused");
      return;
    }
  }
  events.OnDone(request.id, engine::HttpFailure::None, {});
}

}  // namespace testsupport
