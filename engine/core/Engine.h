#pragma once
// The engine: owns the scenes, the clocks, the timers and the services, and
// runs one frame per Step in a fixed order (see docs/ARCHITECTURE.md):
//  1 clocks  2 Start  3 deliveries  4 input  5 fixed steps  6 Update
//  7 timers and routines  8 navigation agents, then tweens  9 animators  10 Start, LateUpdate, then
//  the late-frame services (UI layout)  11 end of frame: destroys, then
//  scene loads, until nothing is pending.
#include <exception>
#include <filesystem>
#include <functional>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "engine/core/EngineService.h"
#include "engine/core/Object.h"
#include "engine/core/Routine.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"

namespace engine {

class Behaviour;
class Component;
class FileStore;
class GameObject;
class Scheduler;
class RoutineRunner;
class Transform;

// The repository's resources/ folder, fixed when the engine is built.
std::filesystem::path DefaultResourcesPath();

struct EngineConfig {
  std::filesystem::path resourcesPath;       // empty: the repository's resources/
  std::filesystem::path persistentDataPath;  // empty: a folder under the system's temp folder
  // That folder held open (and locked) by the caller: the engine's files and
  // preferences work in it and the path is never opened again. None: the
  // engine opens the path.
  std::shared_ptr<FileStore> persistentDataFolder;
};

namespace detail {
// A small number per service type, for lookups by index.
size_t NextServiceTypeId();
template <typename S>
size_t ServiceTypeId() {
  static const size_t id = NextServiceTypeId();
  return id;
}
}  // namespace detail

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
  void SetRealtimeSource(std::function<double()> source) { realtimeSource_ = std::move(source); }

  // Makes a service at its slot (S::kSlot). The composition root (the
  // program that makes the engine) installs every layer's services before
  // the first frame; installing a type twice is an error.
  template <typename S, typename... Args>
  S& Install(Args&&... args) {
    auto made = std::make_unique<S>(std::forward<Args>(args)...);
    S& ref = *made;
    AddService(detail::ServiceTypeId<S>(), S::kSlot, std::move(made));
    return ref;
  }
  // The installed service of type S; throws when none is installed.
  template <typename S>
  S& Service() const {
    if (S* s = FindService<S>()) return *s;
    throw std::logic_error(std::string("service not installed: ") + typeid(S).name());
  }
  // The installed service of type S, or none. Constant time.
  template <typename S>
  S* FindService() const {
    const size_t id = detail::ServiceTypeId<S>();
    return id < servicesByType_.size() ? static_cast<S*>(servicesByType_[id]) : nullptr;
  }

  // How UI objects get their rect transform; the UI layer installs it.
  using TransformMaker = std::function<std::unique_ptr<Transform>()>;
  void SetRectTransformMaker(TransformMaker maker) { rectTransformMaker_ = std::move(maker); }
  // Throws when no UI layer is installed.
  std::unique_ptr<Transform> MakeRectTransform() const;

  // The application's focus changed; delivered in step 3 of the next frame.
  void PostFocus(bool focus);
  // The focus as last delivered (true until a loss is delivered).
  bool focused() const { return focused_; }
  // Runs the quit hooks at the end of this frame; Step then returns false.
  void RequestQuit() { quitRequested_ = true; }

  Scheduler& scheduler() { return *scheduler_; }
  RoutineRunner& routines() { return *routines_; }

  // Process-wide state (static fields, singletons) registers a reset here,
  // so that a test starts from a clean process in one call.
  static bool AddProcessReset(std::function<void()> reset);
  static void ResetProcessState();

  // Internals for the object model.
  // `hooks`: the BehaviourHooks its class overrides.
  void RegisterBehaviour(Behaviour* behaviour, uint8_t hooks);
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
    ServiceSlot slot;
    std::unique_ptr<EngineService> service;
  };
  struct SceneRequest {
    std::string name;
    LoadSceneMode mode;
  };

  void AddService(size_t typeId, ServiceSlot slot, std::unique_ptr<EngineService> service);
  template <typename Hook>
  void RunServices(Hook&& hook);
  void AdvanceClocks(float dt);
  void StartPass();
  void FixedSteps();
  void UpdatePass();
  void LateUpdatePass();
  void EndOfFrame();
  bool RunPendingDestroys();
  void LoadScene(const SceneRequest& request);
  void DestroyScene(Scene* scene);
  // Runs the hooks of the dying objects' behaviours not yet told; false when
  // every one was.
  bool NotifyDestroy(const std::vector<GameObject*>& dying);
  void DeliverFocus();
  void RunQuit();
  void CompactBehaviours();
  template <typename F>
  static void ForEachBehaviour(const std::vector<Handle>& list, F&& f);
  template <typename F>
  void ForEachBehaviour(F&& f) { ForEachBehaviour(behaviours_, std::forward<F>(f)); }

  EngineConfig config_;
  Clocks clocks_;
  std::function<double()> realtimeSource_;
  std::vector<ServiceEntry> services_;  // by slot
  std::vector<EngineService*> servicesByType_;
  TransformMaker rectTransformMaker_;
  std::vector<Handle> behaviours_;  // creation order
  // Those whose class overrides the hook, in creation order.
  std::vector<Handle> fixedUpdaters_;
  std::vector<Handle> updaters_;
  std::vector<Handle> lateUpdaters_;
  uint64_t compactedAtVersion_ = ~uint64_t{0};  // hierarchy version of the last compaction
  std::vector<Handle> unstarted_;   // those not started yet, in creation order
  std::vector<Handle> pendingDestroys_;
  std::vector<Handle> destroyBatch_;  // the batch RunPendingDestroys carries out
  std::vector<SceneRequest> pendingScenes_;
  std::vector<bool> pendingFocus_;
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

// Logs an exception a hook let out, with the hook's name and the object's name.
void ReportContained(const char* what, const Object* context, const std::exception_ptr& error);

// Calls f, logging (not propagating) any exception with the hook's name and
// the object's name. A template, so that the frame loop's hooks are called
// without wrapping each in a std::function.
template <typename F>
void CallContained(const char* what, const Object* context, F&& f) {
  try {
    f();
  } catch (...) {
    ReportContained(what, context, std::current_exception());
  }
}

}  // namespace engine
