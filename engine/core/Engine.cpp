#include "engine/core/Engine.h"

#include <algorithm>
#include <typeinfo>
#include <unistd.h>

#include "engine/core/Behaviour.h"
#include "engine/core/Contained.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scheduler.h"

namespace engine {
namespace {

Engine* gCurrent = nullptr;

// Asks for every cache line of the object.
template <typename T>
void PrefetchObject(const T* object) {
  const char* bytes = reinterpret_cast<const char*>(object);
  for (size_t at = 0; at < sizeof(T); at += 64) __builtin_prefetch(bytes + at);
}

std::vector<std::function<void()>>& ProcessResets() {
  static std::vector<std::function<void()>> resets;
  return resets;
}

std::filesystem::path DefaultPersistentPath() {
  return std::filesystem::temp_directory_path() / ("shooter-data-" + std::to_string(::getuid()));
}

}  // namespace

std::filesystem::path DefaultResourcesPath() { return SHOOTER_RESOURCES_DIR; }

size_t detail::NextServiceTypeId() {
  static size_t next = 0;
  return next++;
}

void ReportContained(const char* what, const Object* context, const std::exception_ptr& error) {
  std::string who = "?";
  if (auto* c = dynamic_cast<const Component*>(context); c && c->gameObject()) who = c->name();
  if (auto* o = dynamic_cast<const GameObject*>(context)) who = o->name();
  Contained::Report(what, who, error);
}

Engine::Engine(EngineConfig config)
    : config_(std::move(config)),
      scheduler_(std::make_unique<Scheduler>()),
      routines_(std::make_unique<RoutineRunner>()),
      survivors_(std::make_unique<Scene>()) {
  if (gCurrent) throw std::logic_error("only one engine may run at a time");
  if (config_.resourcesPath.empty()) config_.resourcesPath = DefaultResourcesPath();
  if (config_.persistentDataPath.empty()) config_.persistentDataPath = DefaultPersistentPath();
  survivors_->name_ = "DontDestroyOnLoad";
  survivors_->loaded_ = true;
  gCurrent = this;
  // There is always an active scene, so objects made before the first load
  // have a home.
  auto first = std::make_unique<Scene>();
  first->loaded_ = true;
  activeScene_ = first.get();
  scenes_.push_back(std::move(first));
}

Engine::~Engine() {
  // Every scene stays (and the active one stays active) until all are empty,
  // so destroy hooks that make objects put them in a live scene, which the
  // next round takes down.
  constexpr int kTeardownRounds = 8;
  for (int round = 0;; ++round) {
    bool any = !survivors_->roots_.empty();
    DestroyScene(survivors_.get());
    for (size_t i = scenes_.size(); i-- > 0;) {
      any = any || !scenes_[i]->roots_.empty();
      DestroyScene(scenes_[i].get());
    }
    if (!any) break;
    if (round == kTeardownRounds) {
      Log::Error("destroy hooks keep making objects while the engine ends");
      break;
    }
  }
  activeScene_ = nullptr;
  scenes_.clear();
  scheduler_->Clear();
  routines_->Clear();
  // Later slots may use earlier ones (layout reads the device), so they go first.
  while (!services_.empty()) services_.pop_back();
  servicesByType_.clear();
  ObjectTable::FreeGraveyard();
  gCurrent = nullptr;
}

void Engine::AddService(size_t typeId, ServiceSlot slot, std::unique_ptr<EngineService> service) {
  const EngineService& added = *service;
  if (typeId < servicesByType_.size() && servicesByType_[typeId])
    throw std::logic_error(std::string("service installed twice: ") + typeid(added).name());
  const auto at = std::lower_bound(services_.begin(), services_.end(), slot,
                                   [](const ServiceEntry& e, ServiceSlot s) { return e.slot < s; });
  if (at != services_.end() && at->slot == slot)
    throw std::logic_error(std::string("service slot taken: ") + typeid(added).name());
  if (servicesByType_.size() <= typeId) servicesByType_.resize(typeId + 1, nullptr);
  servicesByType_[typeId] = service.get();
  services_.insert(at, {slot, std::move(service)});
}

template <typename Hook>
void Engine::RunServices(Hook&& hook) {
  for (size_t i = 0; i < services_.size(); ++i) hook(*services_[i].service);
}

std::unique_ptr<Transform> Engine::MakeRectTransform() const {
  if (!rectTransformMaker_) throw std::logic_error("UI objects need the UI layer installed");
  return rectTransformMaker_();
}

Engine& Engine::Current() {
  if (!gCurrent) throw std::logic_error("no engine is running");
  return *gCurrent;
}

Engine* Engine::CurrentOrNull() { return gCurrent; }

bool Engine::AddProcessReset(std::function<void()> reset) {
  ProcessResets().push_back(std::move(reset));
  return true;
}

void Engine::ResetProcessState() {
  for (const auto& reset : ProcessResets()) reset();
}

void Engine::RegisterBehaviour(Behaviour* behaviour, uint8_t hooks) {
  const Handle h = behaviour->handle();
  behaviours_.push_back(h);
  unstarted_.push_back(h);
  if (hooks & kFixedUpdateHook) fixedUpdaters_.push_back(h);
  if (hooks & kUpdateHook) updaters_.push_back(h);
  if (hooks & kLateUpdateHook) lateUpdaters_.push_back(h);
}

void Engine::PostFocus(bool focus) { pendingFocus_.push_back(focus); }

// Behaviours, their slots and their transforms lie scattered in memory, so a
// pass over many of them waits on each one's cache lines; asking for a slot
// far ahead, for its behaviour once the slot has arrived, and for the
// transform (which most hooks move or read) once the behaviour has, hides
// that.
template <typename F>
void Engine::ForEachBehaviour(const std::vector<Handle>& list, F&& f) {
  constexpr size_t kAhead = 8;
  const size_t count = list.size();  // behaviours made during a pass join the next
  for (size_t i = 0; i < count; ++i) {
    // Read by index each time: a hook may add behaviours, which moves the list.
    if (i + 3 * kAhead < count) ObjectTable::PrefetchSlot(list[i + 3 * kAhead]);
    if (i + 2 * kAhead < count) __builtin_prefetch(ObjectTable::Resolve(list[i + 2 * kAhead]));
    if (i + kAhead < count)
      if (auto* ahead = static_cast<Behaviour*>(ObjectTable::Resolve(list[i + kAhead]))) PrefetchObject(ahead->transform());
    if (auto* b = static_cast<Behaviour*>(ObjectTable::Resolve(list[i]))) f(b);
  }
}

bool Engine::Step(float dt) {
  if (quitDone_) return false;
  AdvanceClocks(dt);
  StartPass();
  DeliverFocus();
  RunServices([](EngineService& s) { s.OnDeliver(); });
  RunServices([](EngineService& s) { s.OnInput(); });
  FixedSteps();
  UpdatePass();
  scheduler_->RunDue();
  routines_->RunDue();
  RunServices([](EngineService& s) { s.OnSimulate(); });
  RunServices([](EngineService& s) { s.OnTweens(); });
  RunServices([](EngineService& s) { s.OnAnimate(); });
  StartPass();
  LateUpdatePass();
  RunServices([](EngineService& s) { s.OnLateFrame(); });
  EndOfFrame();
  return !quitDone_;
}

void Engine::AdvanceClocks(float dt) {
  Clocks& c = clocks_;
  ++c.frameCount;
  c.unscaledDeltaTime = dt;
  c.unscaledTime += dt;
  c.deltaTime = std::min(dt * c.timeScale, c.maximumDeltaTime);
  c.time += c.deltaTime;
  c.realtimeSinceStartup = realtimeSource_ ? realtimeSource_() : c.realtimeSinceStartup + dt;
}

// Walks only the behaviours not started yet (in creation order, as a walk
// over all of them would meet them), so a frame of started behaviours pays
// nothing here.
void Engine::StartPass() {
  const size_t count = unstarted_.size();  // behaviours made during the pass join the next
  size_t kept = 0;
  for (size_t i = 0; i < count; ++i) {
    const Handle h = unstarted_[i];
    auto* b = static_cast<Behaviour*>(ObjectTable::Resolve(h));
    if (!b || b->started_) continue;
    if (!b->awoken_ || !b->isActiveAndEnabled()) {
      unstarted_[kept++] = h;
      continue;
    }
    b->started_ = true;
    CallContained("Start", b, [b] { b->Start(); });
  }
  unstarted_.erase(unstarted_.begin() + static_cast<std::ptrdiff_t>(kept),
                   unstarted_.begin() + static_cast<std::ptrdiff_t>(count));
}

void Engine::FixedSteps() {
  Clocks& c = clocks_;
  fixedAccumulator_ += c.deltaTime;
  // A small tolerance keeps float sums of exact frame times from losing a
  // step. The frame's time is clamped, so the steps always catch up.
  while (fixedAccumulator_ + 1e-6f >= c.fixedDeltaTime) {
    fixedAccumulator_ -= c.fixedDeltaTime;
    c.inFixedStep = true;
    c.fixedTime += c.fixedDeltaTime;
    ForEachBehaviour(fixedUpdaters_, [](Behaviour* b) {
      if (b->started_ && b->isActiveAndEnabled()) CallContained("FixedUpdate", b, [b] { b->FixedUpdate(); });
    });
    RunServices([&c](EngineService& s) { s.OnPhysicsStep(c.fixedDeltaTime); });
    c.inFixedStep = false;
  }
}

// Behaviours start only in the start passes, so one walk sees exactly those
// that had started before this pass.
void Engine::UpdatePass() {
  ForEachBehaviour(updaters_, [](Behaviour* b) {
    if (b->started_ && b->isActiveAndEnabled()) CallContained("Update", b, [b] { b->Update(); });
  });
}

void Engine::LateUpdatePass() {
  ForEachBehaviour(lateUpdaters_, [](Behaviour* b) {
    if (b->started_ && b->isActiveAndEnabled()) CallContained("LateUpdate", b, [b] { b->LateUpdate(); });
  });
}

void Engine::DeliverFocus() {
  if (pendingFocus_.empty()) return;
  const std::vector<bool> events = std::move(pendingFocus_);
  pendingFocus_.clear();
  for (bool focus : events) {
    focused_ = focus;
    ForEachBehaviour([focus](Behaviour* b) {
      if (b->isActiveAndEnabled()) CallContained("OnApplicationFocus", b, [b, focus] { b->OnApplicationFocus(focus); });
    });
  }
}

void Engine::EndOfFrame() {
  for (;;) {
    bool worked = RunPendingDestroys();
    if (!pendingScenes_.empty()) {
      const std::vector<SceneRequest> requests = std::move(pendingScenes_);
      pendingScenes_.clear();
      for (const SceneRequest& r : requests) LoadScene(r);
      worked = true;
    }
    if (!worked) break;
  }
  if (quitRequested_ && !quitDone_) RunQuit();
  CompactBehaviours();
  ObjectTable::FreeGraveyard();
}

bool Engine::RunPendingDestroys() {
  if (pendingDestroys_.empty()) return false;
  while (!pendingDestroys_.empty()) {
    // Swapped, not moved, so that neither list gives up its buffer.
    destroyBatch_.clear();
    destroyBatch_.swap(pendingDestroys_);
    for (Handle h : destroyBatch_)
      if (Object* o = ObjectTable::Resolve(h)) DestroyNow(o);
  }
  return true;
}

void Engine::RequestDestroy(Object* target) {
  if (!target || !target->alive() || target->destroyRequested_) return;
  if (dynamic_cast<Transform*>(target)) {
    Log::Error("a transform cannot be destroyed on its own; destroy its object");
    return;
  }
  target->destroyRequested_ = true;
  pendingDestroys_.push_back(target->handle());
}

namespace {

void CollectPreOrder(GameObject* object, std::vector<GameObject*>& out) {
  out.push_back(object);
  for (Transform* child : object->transform()->children()) CollectPreOrder(child->gameObject(), out);
}

}  // namespace

void Engine::DestroyNow(Object* target) {
  if (!target || !target->alive()) return;
  if (auto* component = dynamic_cast<Component*>(target)) {
    if (ComponentAs<Transform>(component)) {
      Log::Error("a transform cannot be destroyed on its own; destroy its object");
      return;
    }
    if (auto* b = ComponentAs<Behaviour>(component)) {
      if (b->enableNotified_) {
        b->enableNotified_ = false;
        CallContained("OnDisable", b, [b] { b->OnDisable(); });
      }
      if (b->awoken_ && !b->destroyNotified_) {
        b->destroyNotified_ = true;
        CallContained("OnDestroy", b, [b] { b->OnDestroy(); });
      }
    }
    if (!component->alive()) return;
    scheduler_->CancelAll(component->handle());
    routines_->StopAll(component->handle());
    component->gameObject()->RemoveComponent(component);
    ObjectTable::Release(component);
    return;
  }
  auto* root = static_cast<GameObject*>(target);
  if (root->destroying_) return;
  std::vector<GameObject*> processed;
  // Hooks may move objects into the dying tree (they go with it), move some
  // out of it (they go all the same, with whatever they hold by then), or
  // add components to dying objects (those are told they go too), so look
  // again until a round finds nothing new.
  for (;;) {
    std::vector<GameObject*> tree;
    CollectPreOrder(root, tree);
    for (size_t i = 0; i < processed.size(); ++i) {
      Transform* parent = processed[i]->transform_->parent();
      if (processed[i] != root && (!parent || !parent->gameObject()->destroying_))
        CollectPreOrder(processed[i], tree);
    }
    for (GameObject* o : tree)
      if (!o->destroying_) {
        o->destroying_ = true;
        processed.push_back(o);
      }
    if (!NotifyDestroy(processed)) break;
  }
  for (GameObject* o : processed) {
    Transform* parent = o->transform_->parent();
    if (!parent || !parent->gameObject()->destroying_) o->transform_->DetachFromParent();
  }
  for (GameObject* o : processed) {
    for (Component* c : o->components_) {
      scheduler_->CancelAll(c->handle());
      routines_->StopAll(c->handle());
      ObjectTable::Release(c);
    }
    ObjectTable::Release(o);
  }
}

bool Engine::NotifyDestroy(const std::vector<GameObject*>& dying) {
  // Behaviours not yet told, in pre-order: every disable hook, then the
  // destroy hooks, children before parents.
  std::vector<Behaviour*> untold;
  std::vector<size_t> firstOf;  // per dying object, where its behaviours start in `untold`
  for (GameObject* o : dying) {
    firstOf.push_back(untold.size());
    for (Component* c : o->components_)
      if (auto* b = ComponentAs<Behaviour>(c); b && b->awoken_ && !b->destroyNotified_) untold.push_back(b);
  }
  if (untold.empty()) return false;
  firstOf.push_back(untold.size());
  for (Behaviour* b : untold)
    if (b->alive() && b->enableNotified_) {
      b->enableNotified_ = false;
      CallContained("OnDisable", b, [b] { b->OnDisable(); });
    }
  for (size_t o = dying.size(); o-- > 0;)
    for (size_t i = firstOf[o]; i < firstOf[o + 1]; ++i) {
      Behaviour* b = untold[i];
      if (!b->alive() || b->destroyNotified_) continue;
      b->destroyNotified_ = true;
      CallContained("OnDestroy", b, [b] { b->OnDestroy(); });
    }
  return true;
}

void Engine::RequestSceneLoad(const std::string& name, LoadSceneMode mode) { pendingScenes_.push_back({name, mode}); }

Scene* Engine::FindScene(std::string_view name) const {
  for (const auto& s : scenes_)
    if (s->name_ == name) return s.get();
  return nullptr;
}

void Engine::DestroyScene(Scene* scene) {
  // Destroying a root removes it from the list, so take them from the back.
  while (!scene->roots_.empty()) {
    GameObject* root = scene->roots_.back();
    DestroyNow(root);
    if (!scene->roots_.empty() && scene->roots_.back() == root) scene->roots_.pop_back();
  }
  scene->loaded_ = false;
}

void Engine::LoadScene(const SceneRequest& request) {
  auto made = std::make_unique<Scene>();
  made->name_ = request.name;
  Scene* scene = made.get();
  Scene* previous = activeScene_;
  if (request.mode == LoadSceneMode::Single) {
    // The new scene is active while the old ones die, so objects their
    // destroy hooks make do not land in a dying scene.
    std::vector<std::unique_ptr<Scene>> old = std::move(scenes_);
    scenes_.clear();
    scenes_.push_back(std::move(made));
    activeScene_ = scene;
    for (auto& s : old) DestroyScene(s.get());
    // Objects the hooks made in the new scene before it was built stay in it.
  } else {
    scenes_.push_back(std::move(made));
    activeScene_ = scene;
  }
  scene->loaded_ = true;
  if (!sceneBuilder_ || !sceneBuilder_(request.name)) {
    Log::Error("scene '{}' could not be loaded", request.name);
    scene->loaded_ = false;
  }
  if (request.mode == LoadSceneMode::Additive && previous && std::any_of(scenes_.begin(), scenes_.end(), [previous](const auto& s) { return s.get() == previous; }))
    activeScene_ = previous;
  if (!scene->loaded_) return;
  sceneLoaded_.RaiseEach(
      [&request](const std::exception_ptr& error) { Contained::Report("sceneLoaded", request.name, error); },
      scene, request.mode);
}

void Engine::RunQuit() {
  ForEachBehaviour([](Behaviour* b) {
    if (b->isActiveAndEnabled()) CallContained("OnApplicationQuit", b, [b] { b->OnApplicationQuit(); });
  });
  quitDone_ = true;
}

// Only a release can leave a dead handle, and every release moves the
// hierarchy version, so a frame that changed nothing skips the walk.
void Engine::CompactBehaviours() {
  if (ObjectTable::hierarchyVersion() == compactedAtVersion_) return;
  compactedAtVersion_ = ObjectTable::hierarchyVersion();
  for (std::vector<Handle>* list : {&behaviours_, &fixedUpdaters_, &updaters_, &lateUpdaters_})
    std::erase_if(*list, [](Handle h) { return ObjectTable::Resolve(h) == nullptr; });
}

}  // namespace engine
