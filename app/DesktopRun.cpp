/*
 * Carries one desktop run from its first checks to its exit status. Run opens and locks the
 * folders, loads the settings, builds the engine and hands it to Play, which loads the first scene
 * and steps the frames. Play copies what needs the live engine or the scripted player into
 * outcome_ before it returns, since both are gone by the time the summary is printed. PrintSummary
 * and the loss and check functions then read outcome_, the commit log and the engine's
 * process-wide counters. Run turns their answers into one status, the earliest test that fails
 * deciding it.
 */
#include "app/DesktopRun.h"

#include <fmt/format.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "app/DesktopNativeLibrary.h"
#include "app/DesktopPrint.h"
#include "app/DesktopSignals.h"
#include "app/DesktopWriteKill.h"
#include "app/PlayPictures.h"
#include "app/ScriptedPlayer.h"
#include "data/GameManager.h"
#include "data/LevelManager.h"
#include "engine/AllLayers.h"
#include "engine/core/Contained.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Print.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileStore.h"
#include "engine/platform/FolderLock.h"
#include "engine/platform/OwnFolder.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "level/GameScene.h"
#include "shell/LoadingScene.h"
#include "shell/TovUtils.h"

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

namespace {

// The name the application object takes in its creation hook.
constexpr const char* kApplicationObject = "__tovapplication__";
// Game time a played run waits for "GameScene" before it gives up.
constexpr float kPlayStartupSeconds = 120;

// What keeps a folder's lock from this run, as far as the system tells: any
// account that can read the folder can take it, so it is another run of the
// game only when the holder runs this very program as this user.
std::string HeldBy(const engine::FolderLock& lock) {
  // The tests go from the least known to the most, and each relies on those before it: the holder
  // is read only once it is known to exist, and the last sentence is reached only for the same
  // user and the same program.
  const std::optional<engine::FolderLock::Holder>& holder = lock.holder();
  if (!holder) return "is locked by another process";
  if (holder->user != geteuid())
    return DesktopFormat("is locked by a process of another account (user {}, process {}), not by a run of the game",
                         holder->user, holder->pid);
  if (!holder->sameProgram) return DesktopFormat("is locked by another process (process {})", holder->pid);
  return DesktopFormat("is in use by another run of the game (process {})", holder->pid);
}

}  // namespace

DesktopRun::DesktopRun(DesktopOptions options, std::FILE* out, std::FILE* err)
    : options_(std::move(options)), out_(out), err_(err) {}

// Defined here and not in the header, because destroying the unique_ptr members needs the full
// type of FolderLock, which the header only declares.
DesktopRun::~DesktopRun() = default;

// Stops at the first problem and returns it as text for Run to print. The order protects other
// runs: a fresh folder is emptied only after its lock is held, so a run that finds the folder busy
// leaves before it deletes anything.
std::optional<std::string> DesktopRun::FolderProblem() {
  const fs::path& data = options_.data;
  if (data.empty())
    return "there is no data folder: none was given, and no home folder to keep one in (HOME is not set and the "
           "account has none); give one with --data";
  // Opened once: the lock, the files and the store all work in this folder,
  // whatever is renamed in its place. A fresh folder is one of its own, so a
  // link at its name is removed, never followed.
  std::string problem;
  // A negative result means failure, and problem then holds the rest of a sentence that begins
  // with the folder's name, which is why the message puts the two side by side.
  const int folder = engine::OpenOwnFolder(data, options_.freshData, problem);
  if (folder < 0) return DesktopFormat("the data folder {} {}", data.string(), problem);
  data_ = std::make_shared<engine::FileStore>(data, folder);
  lock_ = std::make_unique<engine::FolderLock>(*data_, engine::FolderLock::Sweep::Below);
  if (lock_->state() == engine::FolderLock::State::Busy)
    return DesktopFormat("the data folder {} {}; nothing was written", data.string(), HeldBy(*lock_));
  if (lock_->state() == engine::FolderLock::State::Failed)
    return DesktopFormat("the data folder {} cannot be locked: {}", data.string(), lock_->problem());
  // Only a warning, so the run goes on. Whether the loss also changes the exit status is settled
  // at the end, when Play asks the preferences store if it is persistent.
  if (!data_->Writable())
    DesktopPrint(err_, "warning: the data folder {} cannot be written, so the run writes nothing there; nothing is saved\n",
                 data.string());
  // Emptied through the folder held open.
  if (options_.freshData && !data_->Folder("").Empty({}))
    return DesktopFormat("the data folder {} cannot be emptied", data.string());
  // When no pictures are asked for, pictures_ stays null. The player is then handed that null, and
  // the summary leaves its pictures line out.
  if (!options_.pictures.empty()) {
    const int pictures = engine::OpenOwnFolder(options_.pictures, false, problem);
    if (pictures < 0) return DesktopFormat("the pictures folder {} {}", options_.pictures.string(), problem);
    pictures_ = std::make_shared<engine::FileStore>(options_.pictures, pictures);
    // Locked as the data folder is, so two runs never write the same pictures' names; the data folder is held already.
    if (!lock_->Holds(*pictures_)) {
      // The player writes only at the folder's top; what lies below is the user's.
      picturesLock_ = std::make_unique<engine::FolderLock>(*pictures_, engine::FolderLock::Sweep::Top);
      if (picturesLock_->state() == engine::FolderLock::State::Busy)
        return DesktopFormat("the pictures folder {} {}; nothing was written", options_.pictures.string(),
                             HeldBy(*picturesLock_));
      if (picturesLock_->state() == engine::FolderLock::State::Failed)
        return DesktopFormat("the pictures folder {} cannot be locked: {}", options_.pictures.string(),
                             picturesLock_->problem());
    }
  }
  std::error_code error;
  // With the error_code argument a failed lookup gives false instead of throwing, so a path that
  // cannot be examined is refused as well. An empty path passes, and Run then leaves the engine's
  // own resources path in place.
  if (!options_.resources.empty() && !fs::is_directory(options_.resources, error))
    return DesktopFormat("the resources folder {} does not exist", options_.resources.string());
  return std::nullopt;
}

// Applies the file first and the command line's assignments after it, in the order given, and
// stops at the first one refused. Nothing here takes back what was applied before that, so the
// caller must end the run on false.
bool DesktopRun::LoadSettings() const {
  // The file's problem is in the log, placed by line and column.
  if (!options_.settingsFile.empty() && !engine::Settings::LoadFile(options_.settingsFile)) return false;
  for (const std::string& assignment : options_.overrides)
    if (!engine::Settings::ApplyOverride(assignment)) return false;
  return true;
}

// Serves one run per object: reachedAt_, firstError_, outcome_ and the other members it fills are
// not reset. Everything that can refuse the run comes before the engine is built. Afterwards the
// statuses are tried in order: a signal, the start-up, the player, the checks, then lost data or
// output.
DesktopExit DesktopRun::Run() {
  engine::Engine::ResetProcessState();
  if (const std::optional<std::string> problem = FolderProblem()) {
    // Its values are capped already; the reason after a long path stays.
    engine::Print(err_, "error: " + *problem + "\n");
    return DesktopExit::Folders;
  }
  if (!LoadSettings()) {
    DesktopPrint(err_, "error: the settings cannot be used (see above)\n");
    return DesktopExit::Usage;
  }
  // The first problem wins: the commit log is not opened when arming already gave a reason. Either
  // one ends the run as a wrong setting, before the game starts.
  std::optional<std::string> problem = DesktopWriteKill::Arm();
  if (!problem) problem = commitLog_.Open();
  if (problem) {
    DesktopPrint(err_, "error: {}\n", *problem);
    return DesktopExit::Usage;
  }
  engine::EngineConfig config;
  config.persistentDataPath = options_.data;
  config.persistentDataFolder = data_;
  if (!options_.resources.empty()) config.resourcesPath = options_.resources;
  // A start-up that stalls says why in the log; the first error is the cause.
  const int sink = engine::Log::AddSink([this](const engine::LogLine& line) {
    // Only the first error is kept, as later ones are often its consequences. The sink is added
    // after the settings were loaded, so an error about those cannot be taken for the cause of a
    // stalled start-up.
    if (line.level == engine::LogLevel::Error && firstError_.empty()) firstError_ = line.text;
  });
  {
    // The inner block destroys the engine before the summary is printed, so commit log lines lost
    // and exceptions contained during its shutdown are still counted.
    engine::Engine engine(config);
    // This program is the composition root: it installs every engine layer.
    engine::InstallAllLayers(engine);
    Play(engine);
  }
  // Removed after the engine has ended, so errors from its shutdown pass through it too. The sink
  // captures this object and must not stay registered beyond it.
  engine::Log::RemoveSink(sink);
  PrintSummary();
  // Stopped from outside: not a failure of the run, and main gives the status.
  if (signal_ != 0) return DesktopExit::Ok;
  // Tests whether a time was stored, not its value, so a scene reached at 0.0 s counts as reached.
  if (!reachedAt_) {
    DesktopPrint(err_, "error: the start-up did not reach \"{}\": {}\n", kGameScene, StartupFailure());
    return DesktopExit::NoGameScene;
  }
  // The counts are tested besides the failure text, because the frames can run out while the
  // player is still busy: 3 of 5 levels with an empty playFailure still ends as PlayFailed.
  if (options_.play && (!outcome_.playFailure.empty() || outcome_.levelsPlayed < outcome_.levelsWanted)) {
    DesktopPrint(err_, "error: the scripted player finished {} of {} levels{}{}\n", outcome_.levelsPlayed,
                 outcome_.levelsWanted, outcome_.passedOver.empty() ? "" : "; passed over: " + outcome_.passedOver,
                 outcome_.playFailure.empty() ? "" : ": " + outcome_.playFailure);
    return DesktopExit::PlayFailed;
  }
  // Asked after the summary was printed, so summary lines that could not be written count as lost
  // output. Both losses are reported even when failed checks then decide the status, as
  // ChecksFailed comes before DataNotSaved.
  const std::string dataLoss = DataLoss(), outputLoss = OutputLoss();
  if (!dataLoss.empty())
    DesktopPrint(err_, "error: the run's data in {} was not all written: {}\n", options_.data.string(), dataLoss);
  if (!outputLoss.empty()) DesktopPrint(err_, "error: the run could not write all it was asked to: {}\n", outputLoss);
  if (const int failed = ChecksFailedCount(); failed > 0) {
    DesktopPrint(err_, "error: {} of the run's checks failed (the summary names them)\n", failed);
    return DesktopExit::ChecksFailed;
  }
  return dataLoss.empty() && outputLoss.empty() ? DesktopExit::Ok : DesktopExit::DataNotSaved;
}

// Works in three stages whose order matters: the observers and the seed are set before the first
// scene is requested, the loop steps the frames, and the results are gathered while the engine and
// the player still exist.
void DesktopRun::Play(engine::Engine& engine) {
  engine.sceneLoaded().Add(this, [this](engine::Scene* scene, engine::LoadSceneMode mode) {
    const float now = engine::Time::unscaledTime();
    DesktopPrint(out_, "[{:7.3f}s] scene loaded: {} ({})\n", now, scene->name(),
                 mode == engine::LoadSceneMode::Single ? "single" : "additive");
    for (engine::GameObject* root : scene->rootObjects())
      DesktopPrint(out_, "[{:7.3f}s]   object created: {}\n", now, root->name());
    if (scene->name() == kFirstScene) launched_ = true;
    // Keeps the time of the first load only: if the scene loads at 12.5 s and again at 80 s, the
    // summary says 12.5. Setting it also ends the start-up limit in PlayOver.
    if (scene->name() == kGameScene && !reachedAt_) reachedAt_ = now;
  });
  InstallDesktopNativeLibrary();
  commitLog_.Observe();
  // Seeded before the player is made and the first scene is requested, so their draws come after
  // the seed. The player is given the same number in its options.
  engine::Random::Seed(options_.seed);
  std::unique_ptr<ScriptedPlayer> player;
  if (options_.play) player = std::make_unique<ScriptedPlayer>(ScriptedPlayer::Options{options_.levels, pictures_, options_.pictureWidth, options_.pictureHeight, options_.seed}, out_);
  if (player)
    DesktopNativeLibrary::SetTrackObserver([p = player.get()](const std::string& line) { p->NoteAnalytics(line); });
  DesktopPrint(out_, "desktop edition: data in {}{}{}\n", options_.data.string(),
               options_.realtime ? ", paced to the wall clock" : "", player ? ", played by the scripted player" : "");
  // The first scene's application object runs the start-up: splash, login,
  // banner, then "GameScene" through the loading scene.
  engine::SceneManager::LoadScene(kFirstScene);

  // Each frame advances the game by this fixed step, however long it takes on the wall clock. The
  // frame rate must be above zero.
  const double dt = 1.0 / options_.fps;
  // Counted in frames, so the end never depends on a clock's rounding; a
  // count beyond any run is as good as endless.
  const double wanted = std::ceil(options_.seconds * options_.fps - 1e-9);
  // 5 s at 60 fps gives 300 frames, and the small amount subtracted before rounding up keeps a
  // product a hair above 300 from giving 301. Zero seconds still gives one frame, so the quit path
  // is always taken. The cap comes before the conversion because a double too large for the
  // integer type has no defined result.
  const uint64_t frames = wanted >= 0x1p62 ? uint64_t{1} << 62 : std::max<uint64_t>(1, static_cast<uint64_t>(wanted));
  const Clock::time_point start = Clock::now();
  // The lambda holds its own copy of start, so the source stays valid after Play returns while the
  // engine lives on.
  if (options_.realtime)
    engine.SetRealtimeSource([start] { return std::chrono::duration<float>(Clock::now() - start).count(); });
  bool reportedLoading = false;
  for (uint64_t frame = 1; frame <= frames; ++frame) {
    // The player acts before the quit test below, so a player that finishes or fails in this call
    // ends the run in the same frame.
    if (player) player->Frame(std::chrono::duration<double>(Clock::now() - start).count());
    // The last frame ends through the quit path, so the quit hooks run; so
    // does a frame after a quitting signal.
    const bool last = frame == frames || DesktopSignals::Caught() != 0 || (player && PlayOver(player.get()));
    if (last) engine::Application::Quit();
    if (!engine.Step(static_cast<float>(dt))) {
      // On the last frame the loop itself asked for the quit, so only a stop on another frame is
      // early. A signal landing between the test above and the step also sets this, but Run looks
      // at signal_ before it explains a failed start-up.
      quitEarly_ = !last;
      break;
    }
    // Looked at once after each step and printed only when it differs from the last report, so a
    // change that starts and ends within one step prints nothing.
    if (LoadingScene::Loading != reportedLoading) {
      reportedLoading = LoadingScene::Loading;
      DesktopPrint(out_, "[{:7.3f}s] scene change {}\n", engine::Time::unscaledTime(), reportedLoading ? "running" : "done");
    }
    // Each wake-up time is measured from the start, not from the previous frame, so delays do not
    // add up: at 60 fps frame 120 is due 2 s after the start. A frame that is already late does
    // not sleep, which lets the run catch up.
    if (options_.realtime)
      std::this_thread::sleep_until(start + std::chrono::duration_cast<Clock::duration>(
                                                std::chrono::duration<double>(static_cast<double>(frame) * dt)));
  }
  // Read again after the loop, so a signal that arrived during the final step is reported as well.
  signal_ = DesktopSignals::Caught();
  outcome_.wallSeconds = std::chrono::duration<double>(Clock::now() - start).count();
  outcome_.gameTime = engine::Time::time();
  outcome_.frames = engine::Time::frameCount();
  // A last try for what a failed write left waiting, while those told of its commit still listen.
  engine::PrefsStore* prefs = engine::Prefs::store();
  if (prefs) prefs->Save();
  // These are read after the last save, so they describe what that attempt left behind. Without a
  // store prefsSaved is false and the other two stay empty, which DataLoss reports as preferences
  // kept in memory only.
  outcome_.prefsSaved = prefs && prefs->persistent();
  outcome_.prefsWaiting = prefs && !prefs->saving();
  outcome_.analyticsHeld = prefs ? prefs->waitingActions() : 0;
  outcome_.analyticsUnwritten = DesktopNativeLibrary::unwrittenLines();
  outcome_.analyticsRefusal = DesktopNativeLibrary::refusal();
  // Looked up while the engine lives, for StartupFailure, which runs after it has ended.
  outcome_.applicationMade = engine::GameObject::Find(kApplicationObject) != nullptr;
  outcome_.homeScreen = HomeScreenState();
  // The observer holds a plain pointer to the player, a local that is destroyed on return, while
  // the engine outlives this function.
  DesktopNativeLibrary::SetTrackObserver({});
  if (player) {
    // Printed, and kept for the pictures' page.
    char* report = nullptr;
    size_t size = 0;
    // The buffer and its size are settled only once the stream is closed, so fclose comes before
    // both uses. The buffer belongs to the caller and is freed after them. If the stream cannot be
    // opened, the report and the page are skipped.
    if (std::FILE* text = open_memstream(&report, &size)) {
      player->coverage().Print(text);
      std::fclose(text);
      engine::Print(out_, std::string_view(report, size));
      player->WritePicturesPage(std::string(report, size));
      std::free(report);
    }
  }
  // Read after the page was attempted above, so pageUnwritten tells how that attempt ended.
  if (player && player->pictures()) {
    outcome_.pictures = player->pictures()->taken();
    outcome_.picturesUnwritten = player->pictures()->unwritten();
    outcome_.earlierPictures = player->pictures()->EarlierNote();
    outcome_.pageUnwritten = !player->pictures()->pageWritten();
    outcome_.picturesMostHeld = player->pictures()->mostInFlight();
    outcome_.pictureBytesMostHeld = player->pictures()->mostBytesInFlight();
  }
  if (player) {
    outcome_.levelsPlayed = player->levelsDone();
    outcome_.levelsWanted = player->levelsWanted();
    outcome_.playFailure = player->failure();
    outcome_.passedOver = player->PassedOver();
    outcome_.checksFailed = player->checksFailed();
  }
}

std::string DesktopRun::HomeScreenState() {
  engine::GameObject* object = engine::GameObject::Find(kGameScene);
  GameScene* scene = object ? object->GetComponent<GameScene>() : nullptr;
  // Empty during a level, during a scene change or without the game scene, and the summary then
  // prints no home screen line.
  if (!scene || scene->mIsGamePlay || LoadingScene::Loading) return {};
  std::string buttons;
  for (const char* name : {"weaponBtn", "secondaryWeaponBtn", "skillBtn", "talentBtn", "signinBtn", "oppoMoregameBtn"}) {
    const engine::GameObject* button = TovUtils::FindGameObjectByNameInAllChildren(scene->gameObject(), name);
    // A button that is missing and one that is not active are treated alike: neither is listed.
    if (button && button->activeInHierarchy()) buttons += (buttons.empty() ? "" : ", ") + std::string(name);
  }
  // The index counts from 0 and is shown from 1, so index 0 reads as level 1.
  return DesktopFormat("level {} ({}), {} coins, {} gems; buttons: {}", LevelManager::instance().levelIndex() + 1,
                       scene->mLevelTemplate ? scene->mLevelTemplate->mapResPath : std::string("no map"),
                       GameManager::coin(), GameManager::gem(), buttons.empty() ? "none" : buttons);
}

// The start-up limit applies only until the game scene has loaded; from then on the player's own
// end or the frame count stops the run.
bool DesktopRun::PlayOver(const ScriptedPlayer* player) const {
  return player->finished() || player->failed() || (!reachedAt_ && engine::Time::time() > kPlayStartupSeconds);
}

// The tests follow the start-up's own order, so the first that holds names the earliest step that
// failed. The logged error is added only for a stall, where nothing else tells the cause.
std::string DesktopRun::StartupFailure() const {
  if (!launched_) return fmt::format("the first scene \"{}\" could not be loaded (no game data?)", kFirstScene);
  if (!outcome_.applicationMade) return fmt::format("the first scene \"{}\" holds no application object", kFirstScene);
  if (quitEarly_) return "the application quit before it got there";
  // A played run gives up on the start-up before its own time is up.
  const double limit = options_.play ? std::min<double>(options_.seconds, kPlayStartupSeconds) : options_.seconds;
  // A played run given 600 s names 120 here and one given 30 s names 30, while an unplayed run
  // names its own seconds.
  const std::string stalled = fmt::format("it was still starting after {} s of game time", limit);
  return firstError_.empty() ? stalled : stalled + "; the first error: " + firstError_;
}

void DesktopRun::PrintSummary() const {
  DesktopPrint(out_, "summary:\n");
  if (reachedAt_)
    DesktopPrint(out_, "  scene reached: {} at {:.3f} s\n", kGameScene, *reachedAt_);
  else
    DesktopPrint(out_, "  scene reached: none (\"{}\" never loaded)\n", kGameScene);
  DesktopPrint(out_, "  game time: {:.3f} s in {} frames at {} fps, {:.3f} s on the wall clock{}\n", outcome_.gameTime,
               outcome_.frames, options_.fps, outcome_.wallSeconds, options_.realtime ? " (paced)" : "");
  if (signal_ != 0) DesktopPrint(out_, "  stopped by {}\n", DesktopSignals::Name(signal_));
  if (!outcome_.homeScreen.empty()) DesktopPrint(out_, "  home screen: {}\n", outcome_.homeScreen);
  if (options_.play)
    DesktopPrint(out_, "  levels played: {} of {}{}{}\n", outcome_.levelsPlayed, outcome_.levelsWanted,
                 outcome_.passedOver.empty() ? "" : "; passed over: " + outcome_.passedOver,
                 outcome_.playFailure.empty() ? "" : " (" + outcome_.playFailure + ")");
  if (const int failed = ChecksFailedCount(); failed > 0) {
    DesktopPrint(out_, "  checks failed: {}\n", failed);
    for (const std::string& check : ChecksFailed()) DesktopPrint(out_, "    {}\n", check);
  }
  const char* prefsNote = !outcome_.prefsSaved     ? " (preferences were not saved)"
                          : outcome_.prefsWaiting ? " (preferences were not saved: a write failed, and the changes "
                                                    "since are lost)"
                                                  : "";
  DesktopPrint(out_, "  data: {}{}\n", options_.data.string(), prefsNote);
  std::string analyticsNote;
  if (outcome_.analyticsUnwritten > 0)
    analyticsNote += fmt::format("; {} events could not be written to it", outcome_.analyticsUnwritten);
  if (outcome_.analyticsHeld > 0)
    analyticsNote += fmt::format("; {} events were lost with the preference changes they waited for",
                                 outcome_.analyticsHeld);
  // Each note begins with a semicolon and a space, so the first two characters are dropped: with 3
  // events unwritten and 2 lost, the brackets open at "3 events" and the separator stays only
  // between the two.
  if (!analyticsNote.empty()) analyticsNote = " (" + analyticsNote.substr(2) + ")";
  DesktopPrint(out_, "  analytics: {}{}\n", (options_.data / DesktopNativeLibrary::kAnalyticsFile).string(),
               analyticsNote);
  if (pictures_) {
    std::string lost;
    if (outcome_.picturesUnwritten > 0)
      lost = fmt::format("{} of them could not be written", outcome_.picturesUnwritten);
    if (outcome_.pageUnwritten) lost += lost.empty() ? "the page could not be written" : "; nor could the page";
    // The bytes are rounded up to whole MiB, so 3,000,000 bytes print as 3 and a single byte as 1,
    // while zero stays 0.
    DesktopPrint(out_, "  pictures: {}, {} and their page{}; at most {} of them in memory at once ({} MiB){}\n",
                 options_.pictures.string(), outcome_.pictures, lost.empty() ? "" : " (" + lost + ")",
                 outcome_.picturesMostHeld, (outcome_.pictureBytesMostHeld + (size_t{1} << 20) - 1) >> 20,
                 outcome_.earlierPictures.empty() ? "" : "; " + outcome_.earlierPictures);
  }
  if (!commitLog_.path().empty())
    DesktopPrint(out_, "  commit log: {}{}\n", commitLog_.path(),
                 commitLog_.unwritten() > 0
                     ? fmt::format(" ({} lines could not be written to it)", commitLog_.unwritten())
                     : "");
  // Its output's own loss reaches only the errors, after the summary.
  if (const std::string streams = StreamLoss(); !streams.empty())
    DesktopPrint(out_, "  lost: {} could not be written\n", streams);
}

// Lists the player's failed checks first, then the named exceptions. Those counted without a name
// share one closing entry: with 7 contained and named ones of 3 and 2 times, it says 2 more.
std::vector<std::string> DesktopRun::ChecksFailed() const {
  std::vector<std::string> failed = outcome_.checksFailed;
  for (const auto& [line, times] : engine::Contained::named())
    failed.push_back(times == 1 ? line : fmt::format("{} ({} times)", line, times));
  int named = 0;
  for (const auto& contained : engine::Contained::named()) named += contained.second;
  if (const int more = engine::Contained::count() - named; more > 0)
    failed.push_back(fmt::format("{} more contained exceptions, of other kinds than those above", more));
  return failed;
}

// Counts every occurrence, while the list gives a repeated exception one entry: 2 failed checks
// and one exception contained 3 times make 5 here but 3 entries there.
int DesktopRun::ChecksFailedCount() const {
  return static_cast<int>(outcome_.checksFailed.size()) + engine::Contained::count();
}

std::string DesktopRun::OutputLoss() const {
  std::string loss;
  if (outcome_.picturesUnwritten > 0 || outcome_.pageUnwritten)
    loss = fmt::format("pictures in {}", options_.pictures.string());
  if (commitLog_.unwritten() > 0)
    loss += (loss.empty() ? "" : " and ") + fmt::format("lines of the commit log {}", commitLog_.path());
  // Added before the streams are, because it speaks of the files only: a lost output may have
  // taken the summary with it.
  if (!loss.empty()) loss += "; the summary says what was lost, and the warnings above why";
  if (const std::string streams = StreamLoss(); !streams.empty())
    loss += (loss.empty() ? "" : "; ") + streams + " could not be written";
  return loss;
}

std::string DesktopRun::StreamLoss() const {
  std::string loss;
  // An error number of 0 means the cause is not known, so a general phrase stands in for the
  // system's text.
  for (const auto& [stream, name] : {std::pair{out_, "its output"}, std::pair{err_, "its errors"}})
    if (const engine::PrintLoss lost = engine::PrintLost(stream); lost.lines > 0)
      loss += (loss.empty() ? "" : " and ") +
              fmt::format("{} lines of {} ({})", lost.lines, name,
                          lost.error != 0 ? std::strerror(lost.error) : "a write failed");
  return loss;
}

// Goes from the widest loss to the narrowest and returns one reason only. The refused analytics
// file comes before the general case because its events also count as unwritten, and would
// otherwise be put down to a full disk.
std::string DesktopRun::DataLoss() const {
  if (!outcome_.prefsSaved) return "the preferences were kept in memory only";
  if (!outcome_.analyticsRefusal.empty())
    return fmt::format("the analytics file {} cannot be written, as {}; the summary says what was lost",
                       (options_.data / DesktopNativeLibrary::kAnalyticsFile).string(), outcome_.analyticsRefusal);
  if (outcome_.prefsWaiting || outcome_.analyticsHeld > 0 || outcome_.analyticsUnwritten > 0)
    return "a write failed (is the disk full?); the summary says what was lost";
  return {};
}
