/*
 * Plays the promotion server for a test. Every route leads to Answer, which takes the path's
 * pending fault, if there is one, and either sends the reply Normal builds, spoils that reply, or
 * sends a broken one of its own. Answers are made on the server's threads while the test changes
 * the data, so one mutex guards sites, ads, files, faults and the redirect. It is not recursive:
 * TakeFault and Normal lock it themselves and must be called without it held.
 */
#include "support/PromoService.h"

#include <algorithm>

namespace testsupport {

namespace {

LoopbackServer::Reply Json(const engine::Json& body) { return {200, body.dump(), "application/json", {}}; }

}  // namespace

PromoService::PromoService() {
  for (const char* path : {kLaunch, kAdList, kClick, kDisplay, kFeedback})
    server_.Route(path, [this, path = std::string(path)](const LoopbackServer::Request& r) { return Answer(path, r); });
}

std::string PromoService::host() const { return server_.Url(""); }

void PromoService::SetSites(std::vector<engine::Json> entries) {
  std::lock_guard lock(mutex_);
  sites_ = std::move(entries);
}

void PromoService::SetAd(const std::string& site, engine::Json ad) {
  std::lock_guard lock(mutex_);
  ads_[site] = std::move(ad);
}

void PromoService::ServeFile(const std::string& name, std::string bytes) {
  const std::string path = "/files/" + name;
  {
    std::lock_guard lock(mutex_);
    // Stored before the route is added, so a request that finds the route finds the bytes as well.
    // Serving the same name again replaces them.
    files_[path] = std::move(bytes);
  }
  server_.Route(path, [this, path](const LoopbackServer::Request& r) { return Answer(path, r); });
}

std::string PromoService::FileUrl(std::string_view name) const { return server_.Url("/files/" + std::string(name)); }

void PromoService::SetFault(const std::string& path, Fault fault, int times) {
  std::lock_guard lock(mutex_);
  // Replaces a fault still pending on the path, along with its count.
  faults_[path] = {fault, times};
}

void PromoService::SetRedirect(int status, std::vector<std::string> locations) {
  std::lock_guard lock(mutex_);
  redirectStatus_ = status;
  redirectLocations_ = std::move(locations);
}

std::vector<LoopbackServer::Request> PromoService::Requests(std::string_view path) const {
  std::vector<LoopbackServer::Request> out;
  for (LoopbackServer::Request& r : server_.received())
    if (r.path == path) out.push_back(std::move(r));
  return out;
}

std::vector<engine::Json> PromoService::Bodies(std::string_view path) const {
  std::vector<engine::Json> out;
  // A body that does not parse becomes null instead of being skipped, so the entries line up with
  // those of Requests.
  for (const LoopbackServer::Request& r : Requests(path))
    out.push_back(engine::ParseJson(r.body, false).value_or(nullptr));
  return out;
}

// Uses up one turn of the path's fault. With times 2, two requests fail and leave 0, and the third
// is answered normally; a negative count is not lowered, so it lasts. Looking and counting under
// one lock keeps two requests from taking the same last turn.
PromoService::Fault PromoService::TakeFault(const std::string& path) {
  std::lock_guard lock(mutex_);
  const auto it = faults_.find(path);
  if (it == faults_.end() || it->second.second == 0) return Fault::None;
  if (it->second.second > 0) --it->second.second;
  return it->second.first;
}

LoopbackServer::Reply PromoService::Answer(const std::string& path, const LoopbackServer::Request& request) {
  const bool adList = path == kAdList;
  switch (TakeFault(path)) {
    case Fault::None:
      return Normal(path, request);
    case Fault::ServerError:
      return {500, "server error", "text/plain", {}};
    case Fault::Refusal:
      // The line break in the message would split a log entry in two if the client wrote it out as
      // it came.
      return Json({{"code", 1}, {"msg", "refused\nforged line"}});
    case Fault::NotJson:
      return {200, "<html>not json</html>", "text/html", {}};
    case Fault::NoCode:
      return Json({{"msg", "ok"}, {"data", engine::Json::array()}});
    case Fault::NullData:
      return Json({{"code", 0}, {"msg", "ok"}, {"data", nullptr}});
    case Fault::Malformed: {
      LoopbackServer::Reply reply = Normal(path, request);
      // An ad list whose data is null stays without an ad to spoil, so set an ad for the site
      // first.
      engine::Json body = engine::ParseJson(reply.body, false).value_or(engine::Json::object());
      if (adList && body["data"].is_object()) body["data"].erase("material");
      if (!adList && body["data"].is_array()) body["data"].push_back({{"name", "no site"}});
      reply.body = body.dump();
      return reply;
    }
    case Fault::Slow: {
      LoopbackServer::Reply reply = Normal(path, request);
      // Rounded up so that there are at most eight pieces: 100 bytes go as seven of 13 and one of
      // 9, each followed by a 25 ms pause. The floor of 1 is there because 0 would turn the slow
      // sending off.
      reply.trickleBytes = std::max<size_t>(1, (reply.body.size() + 7) / 8);
      reply.tricklePauseMs = 25;
      return reply;
    }
    case Fault::CutShort: {
      LoopbackServer::Reply reply = Normal(path, request);
      reply.cutShortAt = reply.body.size() / 2;
      return reply;
    }
    case Fault::Redirect: {
      std::lock_guard lock(mutex_);
      LoopbackServer::Reply reply{redirectStatus_, "moved", "text/plain", {}};
      // Several entries give several Location headers, and an empty list gives a redirect with
      // none.
      for (const std::string& location : redirectLocations_) reply.headers.emplace_back("Location", location);
      return reply;
    }
    case Fault::Huge:
      return {200, std::string(size_t{4} << 20, 'x'), "application/octet-stream", {}};
    case Fault::Deep:
      // The brackets balance, so the text is well-formed JSON and only its depth is out of the
      // ordinary.
      return {200, std::string(10000, '[') + std::string(10000, ']'), "application/json", {}};
  }
  return Normal(path, request);
}

LoopbackServer::Reply PromoService::Normal(const std::string& path, const LoopbackServer::Request& request) {
  std::lock_guard lock(mutex_);
  if (path == kLaunch) return Json({{"code", 0}, {"msg", "ok"}, {"data", sites_}});
  if (path == kAdList) {
    const engine::Json body = engine::ParseJson(request.body, false).value_or(engine::Json::object());
    const std::string site = body.contains("site") && body["site"].is_string() ? body["site"].get<std::string>() : "";
    const auto it = ads_.find(site);
    // A site with no ad gets a successful envelope with null data, not an error.
    return Json({{"code", 0}, {"msg", "ok"}, {"data", it == ads_.end() ? engine::Json(nullptr) : it->second}});
  }
  if (path == kClick || path == kDisplay || path == kFeedback) return Json({{"code", 0}, {"msg", "ok"}});
  const auto file = files_.find(path);
  if (file != files_.end()) return {200, file->second, "application/octet-stream", {}};
  return {404, "not found", "text/plain", {}};
}

}  // namespace testsupport
