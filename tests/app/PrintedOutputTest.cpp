// What the real program prints: an output lost to a failed write (a full
// disk, not a reader gone) is counted and ends the run with 5, whichever
// stream it was and whatever run; and a text from the data reaches the
// terminal with its control characters shown escaped, never raw.
#include <gtest/gtest.h>

#include <chrono>
#include <fstream>
#include <string>
#include <vector>

#include "EditedResources.h"
#include "SpawnedProgram.h"
#include "support/TempFolder.h"

namespace apptest {
namespace {

using std::chrono::seconds;

TEST(PrintedOutput, AnOutputOnAFullDiskIsCountedAndEndsTheRunWith5) {
  struct Case {
    const char* what;
    std::vector<std::string> args;
    bool output;  // the output is on the full disk, else the errors
  };
  const std::vector<Case> cases{
      {"a played level's transcript", {"--play", "--levels", "1"}, true},
      {"a played level's errors", {"--play", "--levels", "1"}, false},
      {"a run's summary", {"--seconds", "5"}, true},
      {"a run's errors", {"--seconds", "5"}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    const TempFolder data;
    // A temporary a killed run left: its sweep is warned of, so the errors have a line too.
    { std::ofstream(data.path() / ".prefs.sqlite.tmp-99999999-0") << "x"; }
    std::vector<std::string> args = c.args;
    args.insert(args.end(), {"--data", data.path().string()});
    SpawnedProgram::Start start{};
    (c.output ? start.outputTo : start.errorsTo) = "/dev/full";
    SpawnedProgram program(args, start);
    ASSERT_TRUE(program.started());
    EXPECT_EQ(program.Wait(seconds(300)), 5) << program.output() << program.errors();
    // The other stream counts the lines lost.
    const std::string& told = c.output ? program.errors() : program.output();
    const std::string lost = c.output ? "lines of its output (No space left on device) could not be written"
                                      : "lines of its errors (No space left on device) could not be written";
    EXPECT_NE(told.find(lost), std::string::npos) << told;
  }
}

TEST(PrintedOutput, ControlCharactersOfATableCellAreShownEscaped) {
  // A window title set, the screen cleared, a bell, a backspace and the
  // one-byte CSI in its UTF-8 form, in the first weapon's name.
  const EditedResources edited({{"StringTemplate.txt", "@5001%^%Water Gun%-%",
                                 "@5001%^%Water\x1b]0;owned\x07\x1b[2J\x08\xc2\x9b" "1mGun%-%"}});
  // The seed whose second level opens with a quick upgrade of the first weapon.
  SpawnedProgram program({"--play", "--levels", "2", "--seed", "7", "--resources", edited.resources().string(),
                          "--data", edited.data().string()});
  ASSERT_TRUE(program.started());
  EXPECT_EQ(program.Wait(seconds(300)), 0) << program.errors();
  EXPECT_NE(program.output().find("quick upgrade: Water\\x1b]0;owned\\x07\\x1b[2J\\x08\\xc2\\x9b1mGun to level 2"),
            std::string::npos)
      << program.output();
  for (const std::string* printed : {&program.output(), &program.errors()})
    for (const char control : {'\x1b', '\x07', '\x08'}) EXPECT_EQ(printed->find(control), std::string::npos);
  EXPECT_EQ(program.output().find("\xc2\x9b"), std::string::npos);
}

}  // namespace
}  // namespace apptest
