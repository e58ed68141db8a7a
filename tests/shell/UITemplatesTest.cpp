// Every UI template of the repository loads, instantiates and validates
// without errors, and carries the nodes its view binds.
#include <gtest/gtest.h>

#include <string>

#include "engine/assets/Resources.h"
#include "engine/assets/Template.h"
#include "engine/assets/TemplateValidation.h"
#include "shell/TovUtils.h"
#include "support/EngineTest.h"

namespace {

class UITemplatesTest : public testsupport::EngineTest {};

TEST_F(UITemplatesTest, EveryUITemplateLoadsAndValidatesClean) {
  int checked = 0;
  for (const char* folder : {"UI", "Prefabs"}) {
    for (const std::string& path : engine::Resources::List<engine::Template>(folder)) {
      SCOPED_TRACE(path);
      // Created anew for each template, so the counts below belong to this path alone.
      engine::LogCapture capture;
      auto parsed = engine::Resources::Load<engine::Template>(path);
      ASSERT_TRUE(parsed);
      // ADD_FAILURE lets the loop go on, so one run lists all issues of a template. The ASSERT
      // lines end the test at the first template that fails to load or instantiate.
      for (const engine::TemplateIssue& issue : engine::ValidateTemplate(*parsed)) ADD_FAILURE() << issue.message;
      ASSERT_TRUE(TovUtils::Instantiate(path));
      EXPECT_EQ(capture.Count(engine::LogLevel::Error), 0);
      EXPECT_EQ(capture.Count(engine::LogLevel::Warning), 0);
      ++checked;
    }
  }
  // With no templates found the loops would pass without checking anything, so an empty listing
  // must fail here.
  EXPECT_GT(checked, 0);
}

}  // namespace
