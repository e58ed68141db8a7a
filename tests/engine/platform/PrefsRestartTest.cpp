/*
 * Writes an int and a string through the engine's static preferences, restarts the engine, and
 * checks that both come back with their values and kinds.
 */
#include "engine/platform/Prefs.h"
#include "support/EngineTest.h"

namespace {

class PrefsRestart : public testsupport::EngineTest {};

TEST_F(PrefsRestart, ValuesWrittenThroughTheEngineSurviveARestart) {
  engine::Prefs::SetInt("coins", 120);
  engine::Prefs::SetString("name", "hero");
  RestartEngine();
  EXPECT_EQ(engine::Prefs::store()->GetInt("coins"), 120);
  EXPECT_EQ(engine::Prefs::GetString("name"), "hero");
  EXPECT_FLOAT_EQ(engine::Prefs::store()->GetFloat("coins", 7), 7);  // another type's getter gives the default
}

}  // namespace
