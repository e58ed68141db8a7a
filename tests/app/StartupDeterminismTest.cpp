// The whole run is deterministic: two boots of the desktop edition's
// start-up from the same first-start state, seed and inputs give the same
// frames and the same analytics stream.
#include <fmt/format.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/DesktopNativeLibrary.h"
#include "app/DesktopRun.h"
#include "engine/core/GameObject.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "support/EngineTest.h"
#include "support/FakeHttp.h"

namespace apptest {
namespace {

class StartupDeterminism : public testsupport::EngineTest {
 protected:
  struct Run {
    std::vector<std::string> frames;  // per frame: every object's path and position
    std::string analytics;
  };

  // Boots as the desktop edition does, at its default 60 frames a second,
  // ending through the quit path; the remote configuration never answers.
  Run Boot(int frames) {
    engine::Random::Seed(kSeed);
    testsupport::FakeHttp::Install();
    InstallDesktopNativeLibrary();
    engine::SceneManager::LoadScene(DesktopRun::kFirstScene);
    Run run;
    for (int frame = 1; frame <= frames; ++frame) {
      if (frame == frames) engine::Application::Quit();
      if (!engine().Step(1.0f / 60)) break;
      run.frames.push_back(Snapshot());
    }
    std::ifstream in(dataDir_ / "data" / DesktopNativeLibrary::kAnalyticsFile);
    std::stringstream text;
    text << in.rdbuf();
    run.analytics = text.str();
    return run;
  }

  static void Describe(engine::GameObject* object, const std::string& parent, std::string& out) {
    const std::string path = parent + "/" + object->name();
    const engine::Vector3 p = object->transform()->position();
    out += fmt::format("{}{} ({}, {}, {})\n", path, object->activeSelf() ? "" : " [off]", p.x, p.y, p.z);
    for (engine::Transform* child : object->transform()->children()) Describe(child->gameObject(), path, out);
  }

  std::string Snapshot() {
    std::string out;
    for (int i = 0; i < engine::SceneManager::sceneCount(); ++i)
      for (engine::GameObject* root : engine::SceneManager::GetSceneAt(i)->rootObjects())
        Describe(root, engine::SceneManager::GetSceneAt(i)->name(), out);
    for (engine::GameObject* root : engine().survivorScene()->rootObjects()) Describe(root, "survivors", out);
    return out;
  }
};

TEST_F(StartupDeterminism, TwoBootsWithTheSameSeedAndInputsGiveIdenticalFrames) {
  const Run first = Boot(300);
  RestartEngine(true);
  const Run second = Boot(300);
  ASSERT_EQ(first.frames.size(), second.frames.size());
  for (size_t i = 0; i < first.frames.size(); ++i) ASSERT_EQ(first.frames[i], second.frames[i]) << "frame " << i;
  EXPECT_EQ(first.analytics, second.analytics);
  // The run got somewhere: past the splash into the game, with events sent.
  EXPECT_NE(first.frames.back().find(std::string(DesktopRun::kGameScene) + "/"), std::string::npos);
  EXPECT_NE(first.analytics.find("orbis_system_info"), std::string::npos);
}

}  // namespace
}  // namespace apptest
