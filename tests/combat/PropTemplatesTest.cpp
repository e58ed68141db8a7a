/*
 * Instantiates each template listed under the obstacle and map element folders and requires that
 * it logs no error or warning and passes validation, so a prefab added there is covered without a
 * change here.
 */
#include <string>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateValidation.h"
#include "engine/core/Log.h"
#include "shell/GameApplication.h"
#include "shell/TovUtils.h"
#include "support/EngineTest.h"

namespace {

class PropTemplatesTest : public testsupport::EngineTest {
 protected:
  void EngineStarted() override { GameApplication::StartupScene = ""; }
};

TEST_F(PropTemplatesTest, ObstaclesAndMapPropsInstantiateClean) {
  for (const char* folder : {"Entities/Obstacle", "Entities/MapElement"})
    for (const std::string& path : engine::Resources::List<engine::Template>(folder)) {
      SCOPED_TRACE(path);
      // Made anew for each path, so its counts belong to one template.
      engine::LogCapture capture;
      EXPECT_TRUE(TovUtils::Instantiate(path));
      EXPECT_EQ(capture.Count(engine::LogLevel::Error) + capture.Count(engine::LogLevel::Warning), 0);
      EXPECT_TRUE(engine::ValidateTemplate(*engine::Resources::Load<engine::Template>(path)).empty());
    }
}

}  // namespace
