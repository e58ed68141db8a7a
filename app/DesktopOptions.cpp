/*
 * Turns the command line into a filled DesktopOptions, or into an exit status once the help or an
 * error has been printed. Parse takes the numbers as text and checks them with its own strict
 * parsers, so that it can word the errors itself, and then settles what depends on several options
 * at once, such as the time limit and data folder under --play. After a refusal the options may be
 * partly filled and should not be used. The help text and the --set check both read the declared
 * settings, which therefore have to be registered before Parse runs.
 */
#include "app/DesktopOptions.h"

#include <CLI/CLI.hpp>
#include <fmt/format.h>
#include <pwd.h>
#include <unistd.h>

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <vector>

#include "app/DesktopPrint.h"
#include "engine/core/Print.h"
#include "engine/platform/Settings.h"

namespace {

// The game time a played run may take when no --seconds is given: a day.
constexpr double kPlaySeconds = 24 * 3600;

std::string Footer() {
  std::string text =
      "By default the game runs as fast as it can: 5 s of game time take a few hundredths of a second, too\n"
      "short for any server to answer. --realtime paces the frames to the wall clock.\n\n"
      "Settings (--settings file, or --set key=value; see docs/PLATFORM.md):\n";
  // The list comes from the declarations themselves, so a newly declared setting shows up in the
  // help without a change here.
  for (const auto& [key, purpose] : engine::Settings::declared())
    text += fmt::format("  {:22}{}{}\n", key, purpose, engine::Settings::commandLineOnly(key) ? " (--set only)" : "");
  text +=
      "\nExit status:\n"
      "  0  \"GameScene\" was reached and the run ended\n"
      "  1  a wrong option or setting\n"
      "  2  the data or resources folder cannot be used (or another run holds the data folder)\n"
      "  3  the start-up did not reach \"GameScene\"\n"
      "  4  with --play: a level did not end in time or failed too many tries in a row, no level can be built,\n"
      "     or the levels were not all played (a level passed over, as one that cannot be built is, is not played)\n"
      "  5  the run ended, but its preferences or analytics, or the pictures, their page or the commit log it\n"
      "     was asked to write, could not all be written (a full disk, a link or FIFO at a file's name; the summary\n"
      "     says what was lost)\n"
      "  6  the run ended, but a check the scripted player makes of what the game paid failed, or an exception\n"
      "     the game let out was contained (the summary's \"checks failed\" names each)\n"
      "  Of 4, 6 and 5, a run given more than one ends with the first of them in that order.\n"
      "  129, 130, 131, 143  stopped by SIGHUP, SIGINT, SIGQUIT or SIGTERM (the game quit as it does at the end of\n"
      "     a run)";
  return text;
}

// Only a finite, positive decimal; inf, nan and trailing text are refused.
std::optional<double> PositiveSeconds(const std::string& text) {
  double value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  // The number parser accepts "inf" and "nan" by itself, hence the finite test. It also stops
  // quietly at the first character it cannot use, so "5s" is caught only by comparing the end
  // pointer. An exponent is fine: "1e3" is 1000 seconds.
  if (error != std::errc() || end != text.data() + text.size() || !std::isfinite(value) || value <= 0)
    return std::nullopt;
  return value;
}

// The game moves its characters, aims and hits once a frame: measured with
// the scripted player, at fewer frames a second the levels no longer play to
// their end (and below 3 the engine's 1/3 s frame limit would leave game time
// behind the clock).
constexpr int kMinFps = 10;
constexpr int kMaxFps = 240;
constexpr uint32_t kMostSeed = std::numeric_limits<uint32_t>::max();
// The largest picture side, as large as a texture may be.
constexpr int kMostPictureSide = 8192;
constexpr const char* kSlowFramesReason =
    ": at fewer frames a second the game's once-a-frame moves, aims and hits are too coarse for the levels to play "
    "to their end";

// Only a whole decimal number in the value's range, with nothing after it.
template <typename Number>
bool WholeNumber(const std::string& text, Number& value) {
  // The type sets the range: for the unsigned seed "-1" is no number and 4294967296 overflows, and
  // both are refused. With trailing text, as in "60x", value has already become 60 when false is
  // returned, so callers must go by the result and not by the value.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  return error == std::errc() && end == text.data() + text.size();
}

std::string KnownKeys() {
  std::string keys;
  for (const auto& [key, purpose] : engine::Settings::declared()) keys += (keys.empty() ? "" : ", ") + key;
  return keys;
}

}  // namespace

std::optional<std::filesystem::path> DesktopOptions::DefaultDataFolder() {
  // A relative or empty XDG_DATA_HOME is passed over, as the XDG rules ask, and the home folder is
  // tried next.
  if (const char* xdg = std::getenv("XDG_DATA_HOME"); xdg && std::filesystem::path(xdg).is_absolute())
    return std::filesystem::path(xdg) / "shooter";
  std::filesystem::path home;
  // An empty HOME counts as unset; otherwise the data would land in a path relative to wherever
  // the program was started.
  if (const char* set = std::getenv("HOME"); set && *set) {
    home = set;
  } else {
    // A service or `env -i` has no HOME: the account's own home, never a shared folder.
    passwd entry{};
    passwd* found = nullptr;
    std::vector<char> buffer(16384);
    // A return of 0 with found still null means that the account has no entry, so both are tested.
    // The strings of the entry lie in buffer, which is why pw_dir is copied into home before this
    // block ends.
    if (getpwuid_r(geteuid(), &entry, buffer.data(), buffer.size(), &found) == 0 && found && found->pw_dir &&
        found->pw_dir[0] == '/')
      home = found->pw_dir;
  }
  // With no home there is no default folder, and Parse goes on with an empty path in its place.
  if (home.empty()) return std::nullopt;
  return home / ".local" / "share" / "shooter";
}

// A subfolder of the normal data folder, for example /x/shooter/play when XDG_DATA_HOME is /x, so
// emptying it before a played run leaves the saves beside it alone.
std::optional<std::filesystem::path> DesktopOptions::DefaultPlayFolder() {
  const std::optional<std::filesystem::path> data = DefaultDataFolder();
  if (!data) return std::nullopt;
  return *data / "play";
}

// Returns nothing when the run should go on, Ok after printing the help, and Usage after printing
// an error.
std::optional<DesktopExit> DesktopOptions::Parse(int argc, const char* const* argv, DesktopOptions& options,
                                                 std::FILE* out, std::FILE* err) {
  CLI::App cli{"Desktop edition of the shooter: boots the game and plays it headless."};
  // The parser keeps references to these local strings and writes to them in cli.parse, so they
  // have to live in this scope and be read only after it.
  std::string seconds = "5";
  const std::optional<std::filesystem::path> defaultData = DefaultDataFolder();
  const std::optional<std::filesystem::path> defaultPlay = DefaultPlayFolder();
  std::string data = defaultData.value_or("").string();
  std::string resources;
  std::string settingsFile;
  cli.add_option("--seconds", seconds, "Game time to run before quitting")->type_name("SECONDS")->capture_default_str();
  // Starts from the value already in options, so the default shown in the help is the one that
  // applies when --fps is left out.
  std::string fps = std::to_string(options.fps);
  cli.add_option("--fps", fps, fmt::format("Frames per second of game time, {} to {}", kMinFps, kMaxFps))
      ->type_name("FPS")
      ->capture_default_str();
  cli.add_flag("--realtime", options.realtime, "Pace frames to the wall clock (default: as fast as it can)");
  cli.add_flag("--play", options.play,
               "Play levels with the scripted player, from the first touch to each result (default: boot and idle)");
  std::string levels = "0";
  cli.add_option("--levels", levels, "Levels to play with --play (default: one of each level row)")
      ->type_name("LEVELS");
  std::string pictures;
  cli.add_option("--pictures", pictures,
                 "With --play, write pictures of the screen at each trigger, result, popup, home screen, shop, "
                 "monster kind's first sight and boss fight, "
                 "and a page of them (index.html), to this folder (made when missing; never one reached through "
                 "a link or of another account)")
      ->type_name("FOLDER");
  std::string pictureSize;
  cli.add_option("--picture-size", pictureSize, "The pictures' size as WIDTHxHEIGHT (default: the screen's)")
      ->type_name("WIDTHxHEIGHT");
  std::string seed = std::to_string(options.seed);
  cli.add_option("--seed", seed, fmt::format("Seed of the game's random numbers, 0 to {}", kMostSeed))
      ->type_name("SEED")
      ->capture_default_str();
  cli.add_option("--data", data,
                 fmt::format("Persistent data folder (with --play: {}, emptied first)",
                             defaultPlay ? defaultPlay->string() : "none: there is no home folder"))
      ->type_name("FOLDER")
      ->capture_default_str();
  cli.add_option("--resources", resources, "Resources folder (default: the repository's)")->type_name("FOLDER");
  cli.add_option("--settings", settingsFile, "Settings file (JSON): server addresses, keys, edition")
      ->type_name("FILE");
  cli.add_option("--set", options.overrides, "A setting as key=value (after the file; repeatable)")
      ->type_name("KEY=VALUE");
  cli.footer(Footer());
  // The order of the handlers matters: the help request is itself a kind of ParseError, so with
  // the general handler first, --help would be reported as a usage error.
  try {
    cli.parse(argc, argv);
  } catch (const CLI::CallForHelp&) {
    engine::Print(out, cli.help());
    return DesktopExit::Ok;
  } catch (const CLI::ParseError& e) {
    DesktopPrint(err, "error: {}\nRun with --help for the options.\n", e.what());
    return DesktopExit::Usage;
  }
  // Prints the reason and yields the usage status, so each check below can refuse with a single
  // return.
  const auto refuse = [err](const std::string& reason) {
    DesktopPrint(err, "error: {}\n", reason);
    return DesktopExit::Usage;
  };
  const std::optional<double> parsedSeconds = PositiveSeconds(seconds);
  if (!parsedSeconds) return refuse("--seconds must be a positive number of game seconds, not '" + seconds + "'");
  options.seconds = *parsedSeconds;
  // Played levels end the run themselves; the limit only stops one that never ends.
  if (options.play && cli.count("--seconds") == 0) options.seconds = kPlaySeconds;
  const bool wholeFps = WholeNumber(fps, options.fps);
  if (!wholeFps || options.fps < kMinFps || options.fps > kMaxFps) {
    // The explanation is added only for whole rates from 1 to 9: "5" gets it, while "0", "500" and
    // "5x" get just the range.
    const bool tooSlow = wholeFps && options.fps > 0 && options.fps < kMinFps;
    return refuse(fmt::format("--fps must be a whole number of frames per second from {} to {}, not '{}'{}", kMinFps,
                              kMaxFps, fps, tooSlow ? kSlowFramesReason : ""));
  }
  if (!WholeNumber(seed, options.seed))
    return refuse(fmt::format("--seed must be a whole number from 0 to {}, not '{}'", kMostSeed, seed));
  if (!WholeNumber(levels, options.levels) || options.levels < 0)
    return refuse("--levels must be a whole number of levels, 0 (one of each level row) or more, not '" + levels + "'");
  // Only the form and the key are checked here; the assignments stay in options.overrides as they
  // were typed.
  for (const std::string& assignment : options.overrides) {
    // The first "=" divides key and value, so a value may hold more of them: "key=a=b" sets a=b.
    // An empty value, as in "key=", passes, but an empty key does not.
    const size_t equals = assignment.find('=');
    if (equals == std::string::npos || equals == 0) return refuse("--set takes key=value, not '" + assignment + "'");
    const std::string key = assignment.substr(0, equals);
    if (!engine::Settings::declared().contains(key))
      return refuse("--set: unknown setting '" + key + "'; known settings: " + KnownKeys());
  }
  // True only for the default play folder. A folder named with --data is never marked as fresh,
  // even with --play, so a user's own folder keeps its contents.
  options.freshData = options.play && cli.count("--data") == 0;
  options.data = options.freshData ? defaultPlay.value_or("") : std::filesystem::path(data);
  options.resources = resources;
  options.settingsFile = settingsFile;
  options.pictures = pictures;
  // Since 0 is also the default, "--levels 0" without --play cannot be told from no option and
  // passes.
  if (!options.play && (options.levels > 0 || !pictures.empty()))
    return refuse("--levels and --pictures go with --play");
  if (!pictureSize.empty()) {
    // Splits at the first small x: "1280x720" gives 1280 and 720, while "1280x720x2" fails because
    // "720x2" is not a whole number. Without the option the width and height in options keep the
    // values they came with.
    const size_t x = pictureSize.find('x');
    if (x == std::string::npos || !WholeNumber(pictureSize.substr(0, x), options.pictureWidth) ||
        !WholeNumber(pictureSize.substr(x + 1), options.pictureHeight) || options.pictureWidth < 1 ||
        options.pictureHeight < 1 || options.pictureWidth > kMostPictureSide || options.pictureHeight > kMostPictureSide)
      return refuse(fmt::format("--picture-size takes WIDTHxHEIGHT, each from 1 to {}, not '{}'", kMostPictureSide,
                                pictureSize));
    // Tested after the format, so a malformed size is reported before the missing --pictures.
    if (pictures.empty()) return refuse("--picture-size goes with --pictures");
  }
  return std::nullopt;
}
