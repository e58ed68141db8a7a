// The promotion client against a service whose replies come from the input:
// the first byte picks what the input is (the launch reply, the ad list
// reply, a downloaded image or video, or the ads stored at the last run);
// every other exchange gets a well-formed reply. A ready ad is shown as the
// native card, which reads its downloaded media.
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Json.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "fuzz/FuzzEngine.h"
#include "promo/MoreGameManager.h"
#include "support/FakeHttp.h"

namespace {

enum class Part { Launch, AdList, Image, Video, Stored, Count };

constexpr const char* kHost = "https://promo.example";

engine::Json Ad(bool video) {
  engine::Json material = {{"adId", "9001"},
                           {"title", "Space Farm"},
                           {"description", "Grow crops"},
                           {"images", {{{"url", std::string(kHost) + "/files/a.png"}, {"hash", "ha"}}}}};
  if (video) {
    material["videoUrl"] = std::string(kHost) + "/files/v.mp4";
    material["videoHash"] = "hv";
  }
  return {{"siteId", 42}, {"adFormat", "Native"}, {"targetType", "Url"}, {"url", "https://maker.example/game"},
          {"material", std::move(material)}};
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const auto part = static_cast<Part>(data[0] % static_cast<int>(Part::Count));
  const std::string input(fuzzing::Text(data + 1, size - 1));
  fuzzing::FuzzEngine& fuzz = fuzzing::FuzzEngine::Shared(fuzzing::FuzzEngine::Physics::Without);
  fuzz.NextInput();
  engine::Settings::Set(MoreGameManager::kHostSetting, kHost);
  engine::Settings::Set(MoreGameManager::kApiKeySetting, "fuzzKey");
  testsupport::FakeHttp& http = testsupport::FakeHttp::Install();
  const std::string launch = engine::Json{{"code", 0}, {"data", {{{"site", "s"}}}}}.dump();
  const std::string adList = engine::Json{{"code", 0}, {"data", Ad(part == Part::Video)}}.dump();
  const std::string image = "not an image";
  const std::string video = engine::Json{{"length", 2}, {"width", 64}, {"height", 36}}.dump();
  http.SetResponder([&](const testsupport::FakeHttp::Request& request) -> std::optional<testsupport::FakeHttp::Answer> {
    const std::string& url = request.data.url;
    const auto pick = [&](Part mine, const std::string& canned) {
      return testsupport::FakeHttp::Answer{.body = part == mine ? input : canned};
    };
    if (url.find("appLaunch") != std::string::npos) return pick(Part::Launch, launch);
    if (url.find("adList") != std::string::npos) return pick(Part::AdList, adList);
    if (url.ends_with(".png")) return pick(Part::Image, image);
    if (url.ends_with(".mp4")) return pick(Part::Video, video);
    return testsupport::FakeHttp::Answer{.body = R"({"code":0})"};
  });
  if (part == Part::Stored) engine::Prefs::SetString(std::string("moregame_buffer_") + MoreGameManager::version, input);

  MoreGameManager* client = MoreGameManager::Instance();
  client->Setup(R"({"os": "Linux"})", nullptr, [](const std::string&) {}, [](const std::string&) {}, [](bool) {});
  // Until the exchanges are over (every reply comes at the next frame; a
  // reply's handler may start the next exchange a frame later).
  for (int frame = 0, quiet = 0; frame < 64 && quiet < 2; ++frame) {
    fuzz.Frames(1);
    quiet = http.pending() == 0 ? quiet + 1 : 0;
  }
  // One frame draws the card's media; more would draw the same again.
  client->ShowNative(nullptr);
  fuzz.Frames(1);
  return 0;
}
