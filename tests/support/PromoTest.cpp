/*
 * Connects the promotion client to a local service and drives it frame by frame. A test first puts
 * sites, ads and media on the service, then sets the client up, and then settles so that the
 * replies arrive and are handled. The actions the client asks of its host are written to heard_ in
 * the order they come.
 */
#include "support/PromoTest.h"

#include <chrono>
#include <cmath>
#include <thread>

#include "engine/platform/HttpService.h"
#include "engine/platform/Settings.h"
#include "engine/render/Texture.h"
#include "promo/MoreGameManager.h"

namespace testsupport {

void PromoTest::SetUp() {
  // EngineStarted reads the service's address, so the service has to exist before the engine
  // starts.
  service_ = std::make_unique<PromoService>();
  EngineTest::SetUp();
}

void PromoTest::EngineStarted() {
  engine::Settings::Set(MoreGameManager::kHostSetting, service_->host());
  engine::Settings::Set(MoreGameManager::kApiKeySetting, kKey);
}

void PromoTest::Settle() {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  // Counts idle frames in a row, since a step may start a new request after the last has ended;
  // one in flight sets it back to 0. A request that hangs ends the wait at the deadline without
  // failing the test.
  int quiet = 0;
  while (quiet < 3 && std::chrono::steady_clock::now() < deadline) {
    engine().Step(0);
    if (engine::HttpService::Current().inFlight() == 0) {
      ++quiet;
    } else {
      quiet = 0;
      std::this_thread::sleep_for(std::chrono::microseconds(200));
    }
  }
}

void PromoTest::SettledSeconds(float seconds) {
  // The small allowance absorbs float error: a quotient of 30.00001 gives 30 frames, not 31, while
  // 30.5 still gives 31.
  const int frames = static_cast<int>(std::ceil(seconds / kDt - 1e-4f));
  for (int i = 0; i < frames; ++i) {
    Frames(1);
    Settle();
  }
}

MoreGameManager* PromoTest::SetupClient(const std::string& deviceInfo) {
  MoreGameManager* client = MoreGameManager::Instance();
  client->Setup(
      deviceInfo, nullptr, [this](const std::string& id) { heard_.push_back("store " + id); },
      [this](const std::string& path) { heard_.push_back("install " + path); },
      [this](bool on) { heard_.push_back(on ? "full on" : "full off"); });
  return client;
}

MoreGameGroup* PromoTest::ReadyGroup(const std::string& site, const engine::Json& ad) {
  // The service must hold the site and its ad before the client is set up and begins to ask.
  service_->SetSites({{{"site", site}}});
  service_->SetAd(site, ad);
  MoreGameManager* client = SetupClient();
  Settle();
  return client->FindGroup(site);
}

engine::Json PromoTest::ServeImage(const std::string& name, int width, int height) {
  const std::vector<uint8_t> png = engine::Texture(width, height).EncodePng();
  service_->ServeFile(name + ".png", std::string(png.begin(), png.end()));
  // The hash is a label made from the name, not computed from the bytes: "icon" gives "hicon",
  // whatever its size.
  return {{"url", service_->FileUrl(name + ".png")}, {"hash", "h" + name}};
}

void PromoTest::ServeVideo(engine::Json& material, const std::string& name, float length) {
  service_->ServeFile(name + ".mp4", engine::Json({{"length", length}, {"width", 640}, {"height", 360}}).dump());
  material["videoUrl"] = service_->FileUrl(name + ".mp4");
  material["videoHash"] = "v" + name;
}

engine::Json PromoTest::Material(engine::Json images) {
  return {
      {"adId", "9001"}, {"title", "Space Farm"}, {"description", "Grow crops in orbit"}, {"images", std::move(images)}};
}

engine::Json PromoTest::Ad(const std::string& format, engine::Json material, engine::Json formatInfo,
                           const std::string& targetType, const std::string& url) {
  engine::Json ad = {{"siteId", 42},
                     {"adFormat", format},
                     {"targetType", targetType},
                     {"url", url},
                     {"appId", "com.maker.spacefarm"},
                     {"material", std::move(material)}};
  // Without format info the key is left out altogether, not sent as null.
  if (!formatInfo.is_null()) ad["adFormatInfo"] = std::move(formatInfo);
  return ad;
}

}  // namespace testsupport
