// The promotion client's creation and what its first set-up keeps.
#include "engine/core/GameObject.h"
#include "engine/platform/Settings.h"
#include "promo/MoreGameManager.h"
#include "support/EngineTest.h"

namespace promotest {
namespace {

using engine::GameObject;

class MoreGame : public testsupport::EngineTest {};

std::string Header(const MoreGameManager& m, const std::string& name) {
  for (const auto& [key, value] : m.httpHeader)
    if (key == name) return value;
  return "<none>";
}

TEST_F(MoreGame, InstanceIsTheLiveClientOrANewOneThatSurvivesLoads) {
  MoreGameManager* made = MoreGameManager::Instance();
  EXPECT_EQ(made->name(), "__moregamemanager__");
  EXPECT_EQ(made->gameObject()->scene(), engine().survivorScene());
  EXPECT_EQ(MoreGameManager::Instance(), made);
  auto* onHost = GameObject::Create("host")->AddComponent<MoreGameManager>();
  EXPECT_EQ(MoreGameManager::Instance(), onHost);
}

TEST_F(MoreGame, OnlyTheFirstSetupCountsAndItKeepsWhatItWasGiven) {
  engine::Settings::Set(MoreGameManager::kApiKeySetting, "dummy-key-for-tests");
  MoreGameManager* m = MoreGameManager::Instance();
  auto icon = std::make_shared<const engine::Texture>(4, 4);
  std::vector<std::string> heard;
  m->Setup(R"({"os": "Linux"})", icon, [&](const std::string& id) { heard.push_back("store " + id); },
           [&](const std::string& path) { heard.push_back("install " + path); },
           [&](bool on) { heard.push_back(on ? "full on" : "full off"); });
  m->Setup("other-key", R"({"os": "Other"})", nullptr, nullptr, nullptr, nullptr);

  EXPECT_TRUE(m->mHasSetup);
  EXPECT_EQ(m->appIcon, icon);
  EXPECT_EQ(m->deviceInfo, engine::Json({{"os", "Linux"}}));
  ASSERT_EQ(m->httpHeader.size(), 4u);
  EXPECT_EQ(m->httpHeader[0], (std::pair<std::string, std::string>{"Content-Type", "application/json"}));
  EXPECT_EQ(Header(*m, "bundleId"), "com.tovgame.shooter");
  EXPECT_EQ(Header(*m, "version"), "v5.0.2");
  EXPECT_EQ(Header(*m, "apiKey"), "dummy-key-for-tests");
  EXPECT_EQ(m->mBufferPlayerPrefsKey, "moregame_buffer_v5.0.2");
  m->onPresentStoreProductView("42");
  m->onInstallApk("/tmp/a.apk");
  m->onShowFullScreenAds(true);
  EXPECT_EQ(heard, (std::vector<std::string>{"store 42", "install /tmp/a.apk", "full on"}));
  EXPECT_FALSE(log_->Contains("dummy-key-for-tests"));
}

TEST_F(MoreGame, DeviceInformationThatIsNotAnObjectCountsAsEmptyAndTheSetupGoesOn) {
  MoreGameManager* m = MoreGameManager::Instance();
  m->Setup("key", "[1, 2", nullptr, nullptr, nullptr, nullptr);
  EXPECT_TRUE(m->mHasSetup);
  EXPECT_EQ(m->deviceInfo, engine::Json::object());
  EXPECT_EQ(m->httpHeader.size(), 4u);
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Warning, "not a JSON object"));
}

TEST_F(MoreGame, AMissingKeySettingIsReportedByName) {
  MoreGameManager::Instance()->Setup("{}", nullptr, nullptr, nullptr, nullptr);
  EXPECT_EQ(Header(*MoreGameManager::Instance(), "apiKey"), "");
  EXPECT_TRUE(log_->Contains(engine::LogLevel::Warning, "setting 'promo.apiKey' is missing"));
}

}  // namespace
}  // namespace promotest
