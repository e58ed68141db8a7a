#pragma once
// The engine: owns the scenes, the clocks, the timers and the services, and
// runs one frame per Step in a fixed order (see docs/ARCHITECTURE.md):
//  1 clocks  2 Start  3 deliveries  4 input  5 fixed steps  6 Update
//  7 timers and routines  8 navigation agents, then tweens  9 animators  10 Start, LateUpdate, then
//  the late-frame services (UI layout)  11 end of frame: destroys, then
//  scene loads, until nothing is pending.
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <typeindex>
#include <vector>

#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

class Behaviour;
class Component;
class GameObject;
class Scheduler;
class RoutineRunner;
class PrefsStore;
class FileStore;

struct EngineConfig {
  std::filesystem::path resourcesPath;       // empty: the repository's resources/
  std::filesystem::path persistentDataPath;  // empty: a folder under the system's temp folder
};

// A server the frame loop drives (HTTP, bridge, input, physics, navigation,
// tweens, animators). Each hook runs at its place in the frame, services in the
// order they were made.
class EngineService {
 public:
  virtual ~EngineService() = default;
  virtual void OnDeliver() {}                  // step 3
  virtual void OnInput() {}                    // step 4
  virtual void OnPhysicsStep(float /*dt*/) {}  // step 5, after FixedUpdate
  virtual void OnSimulate() {}                 // step 8, before the tweens
  virtual void OnTweens() {}                   // step 8
  virtual void OnAnimate() {}                  // step 9
  virtual void OnLateFrame() {}                // step 10, after LateUpdate
};

class Engine {
 public:
  explicit Engine(EngineConfig config = {});
  ~Engine();
  Engine(const Engine&) = delete;
  Engine& operator=(const Engine&) = delete;

  static Engine& Current();
  static Engine* CurrentOrNull();

  const EngineConfig& config() const { return config_; }

  // Runs one frame of dt seconds. Returns false once a quit has run.
  bool Step(float dt);
  bool running() const { return !quitDone_; }

  Clocks& clocks() { return clocks_; }
  // Real time since start-up follows this source instead of the frame steps.
  void SetRealtimeSource(std::function<float()> source) { realtimeSource_ = std::move(source); }

  template <typename S>
  S& Service() {
    for (auto& s : services_)
      if (s.type == typeid(S)) return static_cast<S&>(*s.service);
    auto made = std::make_unique<S>();
    S& ref = *made;
    services_.push_back({typeid(S), std::move(made)});
    return ref;
  }

  // The application's focus changed; delivered in step 3 of the next frame.
  void PostFocus(bool focus);
  // The focus as last delivered (true until a loss is delivered).
  bool focused() const { return focused_; }
  // Runs the quit hooks at the end of this frame; Step then returns false.
  void RequestQuit() { quitRequested_ = true; }

  // The preferences store and the files of the persistent data folder.
  PrefsStore& prefs() { return *prefs_; }
  FileStore& files() { return *files_; }

  Scheduler& scheduler() { return *scheduler_; }
  RoutineRunner& routines() { return *routines_; }

  // Process-wide state (static fields, singletons) registers a reset here,
  // so that a test starts from a clean process in one call.
  static bool AddProcessReset(std::function<void()> reset);
  static void ResetProcessState();

  // Internals for the object model.
  void RegisterBehaviour(Behaviour* behaviour);
  void RequestDestroy(Object* target);
  void DestroyNow(Object* target);
  void RequestSceneLoad(const std::string& name, LoadSceneMode mode);
  Scene* activeScene() const { return activeScene_; }
  void SetActiveScene(Scene* scene) { activeScene_ = scene; }
  Scene* survivorScene() { return survivors_.get(); }
  const std::vector<std::unique_ptr<Scene>>& scenes() const { return scenes_; }
  Scene* FindScene(std::string_view name) const;
  void SetSceneBuilder(SceneManager::Builder builder) { sceneBuilder_ = std::move(builder); }
  Event<Scene*, LoadSceneMode>& sceneLoaded() { return sceneLoaded_; }

 private:
  struct ServiceEntry {
    std::type_index type;
    std::unique_ptr<EngineService> service;
  };
  struct SceneRequest {
    std::string name;
    LoadSceneMode mode;
  };

  void AdvanceClocks(float dt);
  void StartPass();
  void FixedSteps();
  void UpdatePass();
  void LateUpdatePass();
  void EndOfFrame();
  bool RunPendingDestroys();
  void LoadScene(const SceneRequest& request);
  void DestroyScene(Scene* scene);
  void DeliverFocus();
  void RunQuit();
  void CompactBehaviours();
  template <typename F>
  void ForEachBehaviour(F&& f);

  EngineConfig config_;
  Clocks clocks_;
  std::function<float()> realtimeSource_;
  std::vector<ServiceEntry> services_;
  std::vector<Handle> behaviours_;  // creation order
  std::vector<Handle> pendingDestroys_;
  std::vector<SceneRequest> pendingScenes_;
  std::vector<bool> pendingFocus_;
  std::unique_ptr<PrefsStore> prefs_;
  std::unique_ptr<FileStore> files_;
  std::unique_ptr<Scheduler> scheduler_;
  std::unique_ptr<RoutineRunner> routines_;
  std::vector<std::unique_ptr<Scene>> scenes_;
  std::unique_ptr<Scene> survivors_;
  Scene* activeScene_ = nullptr;
  SceneManager::Builder sceneBuilder_;
  Event<Scene*, LoadSceneMode> sceneLoaded_;
  bool focused_ = true;
  bool quitRequested_ = false;
  bool quitDone_ = false;
  float fixedAccumulator_ = 0;
};

// Calls f, logging (not propagating) any exception with the hook's name and
// the object's name.
void CallContained(const char* what, const Object* context, const std::function<void()>& f);

}  // namespace engine
