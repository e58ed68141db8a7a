/*
 * Builds and sends the HTTP requests of the promotion client and reads the service's replies.
 * Post() and Report() share one request set-up and differ in what happens to the reply body. Each
 * request is returned already sent; once it has finished, Failed() should be asked before
 * ReadEnvelope(), which doesn't look at the status.
 */
#include "promo/MoreGameService.h"

#include <algorithm>

#include "engine/platform/FileStore.h"
#include "engine/platform/JsonInput.h"
#include "engine/platform/PersistentStorage.h"
#include "promo/MoreGameAdReader.h"
#include "promo/MoreGameManager.h"

// Joined by hand because a JSON object may reorder its keys. Invalid UTF-8 in a value is replaced
// instead of making dump() throw. An empty body gives "{}".
std::string MoreGameService::WriteBody(const Body& body) {
  std::string text = "{";
  for (const auto& [key, value] : body) {
    // The opening brace is one character, so a longer text means a member is already written and
    // needs a comma.
    if (text.size() > 1) text += ',';
    text += engine::Json(key).dump() + ':' + value.dump(-1, ' ', false, engine::Json::error_handler_t::replace);
  }
  return text + "}";
}

namespace {

// Returned unsent, so that the caller can still choose how the reply body is handled before
// Send().
std::shared_ptr<engine::HttpRequest> ServiceRequest(const std::string& address, const MoreGameService::Body& body) {
  auto request = engine::HttpRequest::Post(address, MoreGameService::WriteBody(body), "");
  for (const auto& [name, value] : MoreGameManager::Instance()->httpHeader) request->SetHeader(name, value);
  request->SetFollowRedirects(false).SetTimeout(MoreGameService::kServiceTimeout).SetLogFailure(false);
  return request;
}

}  // namespace

std::shared_ptr<engine::HttpRequest> MoreGameService::Post(const std::string& address, const Body& body) {
  auto request = ServiceRequest(address, body);
  request->SetMaxBodySize(kMaxReplyBytes).Send();
  return request;
}

std::shared_ptr<engine::HttpRequest> MoreGameService::Report(const std::string& address, const Body& body) {
  auto request = ServiceRequest(address, body);
  request->DiscardBody().Send();
  return request;
}

std::shared_ptr<engine::HttpRequest> MoreGameService::Download(const std::string& url, const std::string& file,
                                                               float timeout, uint64_t maxBytes, bool followRedirects) {
  auto request = engine::HttpRequest::Get(url);
  request->SetDownloadFile(engine::PersistentStorage::Current().files(), file).SetTimeout(timeout).SetMaxBodySize(maxBytes).SetLogFailure(false);
  request->SetFollowRedirects(followRedirects).SetSecureRedirectsOnly(true);
  request->Send();
  return request;
}

bool MoreGameService::Failed(const engine::HttpRequest& request) {
  return !request.ok() || request.status() < 200 || request.status() >= 300;
}

// Any integer code is accepted, and its meaning is left to the caller; a code sent as the string
// "0" throws.
engine::Json MoreGameService::ReadEnvelope(const engine::HttpRequest& request) {
  std::optional<engine::Json> reply = engine::ParseJsonInput(request.body()).value;
  if (!reply) throw MoreGameAdReader::Error("the reply is not JSON");
  const engine::Json& code = MoreGameAdReader::Required(*reply, "code", "the reply");
  if (!code.is_number_integer()) throw MoreGameAdReader::Error("the reply's code is not an integer");
  return std::move(*reply);
}

// Starting from 2 the delays run 4, 8, 16 and so on to 512, then stay at 600.
float MoreGameService::NextDelay(float delay) { return std::min(delay * 2, kMaxRetryDelay); }
