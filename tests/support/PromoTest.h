#pragma once
// Tests of the promotion client against the loopback promotion service:
// the client's settings point at the service, and Settle() runs frames of
// no time until the network is quiet, so game-time delays stay exact.
#include <memory>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "support/EngineTest.h"
#include "support/PromoService.h"

class MoreGameGroup;
class MoreGameManager;

namespace testsupport {

class PromoTest : public EngineTest {
 protected:
  static constexpr const char* kKey = "k3yForTestsOnly000000000000000000000000x";

  void SetUp() override;
  void EngineStarted() override;

  // Frames of no time until no HTTP request has been in flight for a few frames.
  void Settle();
  // Runs `seconds` of game time, settling the network after every frame.
  void SettledSeconds(float seconds);
  // Sets the client up with recording actions (see heard_).
  MoreGameManager* SetupClient(const std::string& deviceInfo = R"({"os": "Linux", "model": "desk"})");

  // Sets the client up with the service offering this one ad for the site;
  // the site's group once the network is quiet (Completed when all went well).
  MoreGameGroup* ReadyGroup(const std::string& site, const engine::Json& ad);
  // A PNG of that size served as <name>.png; its media reference.
  engine::Json ServeImage(const std::string& name, int width, int height);
  // A video (the engine's video metadata) served as <name>.mp4; sets
  // "videoUrl" and "videoHash" on the material.
  void ServeVideo(engine::Json& material, const std::string& name, float length);
  // A material with a title, a description and the given images.
  static engine::Json Material(engine::Json images);
  // An ad of the format and target.
  static engine::Json Ad(const std::string& format, engine::Json material, engine::Json formatInfo = nullptr,
                         const std::string& targetType = "Url", const std::string& url = "https://maker.example/game");

  std::unique_ptr<PromoService> service_;
  // What the host's actions were asked: "store <id>", "install <path>", "full on", "full off".
  std::vector<std::string> heard_;
};

}  // namespace testsupport
