/*
 * Builds scene objects, attaches their components, and carries activity changes, messages,
 * searches and destroy requests through the hierarchy. Make and Attach hand ownership to
 * ObjectTable and keep raw pointers. Hooks and messages run code that can change the very lists
 * being walked, so those loops go over copies and check alive() before each call. The awoken_ flag
 * holds Awake to one run, and enableNotified_ pairs each OnEnable with a later OnDisable.
 */
#include "engine/core/GameObject.h"

#include <algorithm>

#include "engine/core/Behaviour.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Scheduler.h"

namespace engine {

GameObject* GameObject::Make(std::string name, bool rect, Scene* scene) {
  std::unique_ptr<Transform> transform = rect ? Engine::Current().MakeRectTransform() : std::make_unique<Transform>();
  auto owned = std::unique_ptr<GameObject>(new GameObject());
  GameObject* object = owned.get();
  ObjectTable::Adopt(std::move(owned));
  object->name_ = std::move(name);
  // Set before Attach, which copies transform_ into the component; the transform thus gets a
  // pointer to itself.
  object->transform_ = transform.get();
  object->Attach(std::move(transform), false);
  object->scene_ = scene;
  // Only objects made with a scene enter a root list; a detached one stays in none until it is
  // placed.
  if (scene) scene->roots_.push_back(object);
  return object;
}

GameObject* GameObject::Create(std::string name) { return Make(std::move(name), false, Engine::Current().activeScene()); }
GameObject* GameObject::CreateUI(std::string name) { return Make(std::move(name), true, Engine::Current().activeScene()); }
GameObject* GameObject::CreateDetached(std::string name, bool rect) { return Make(std::move(name), rect, nullptr); }

RectTransform* GameObject::rectTransform() const { return transform_->asRectTransform(); }

// Out of range layers are pulled to the nearest end: -1 becomes 0 and 40 becomes 31.
void GameObject::SetLayer(int layer) { layer_ = std::clamp(layer, 0, 31); }

void GameObject::SetSceneRecursive(Scene* scene) {
  ObjectTable::HierarchyChanged();
  scene_ = scene;
  for (Transform* child : transform_->children()) child->gameObject()->SetSceneRecursive(scene);
}

namespace {

void NotifyEnable(Behaviour* b) {
  CallContained("OnEnable", b, [b] { b->OnEnable(); });
}
void NotifyDisable(Behaviour* b) {
  CallContained("OnDisable", b, [b] { b->OnDisable(); });
}

}  // namespace

void GameObject::Attach(std::unique_ptr<Component> component, bool runHooks, uint8_t hooks) {
  Component* raw = component.get();
  // The type id comes first because the hook lookup at registration below reads it.
  raw->typeId_ = detail::ComponentTypeId(typeid(*raw), hooks);
  raw->gameObject_ = this;
  raw->transform_ = transform_;
  ObjectTable::Adopt(std::move(component));
  components_.push_back(raw);
  auto* behaviour = ComponentAs<Behaviour>(raw);
  if (!behaviour) return;
  behaviour->RefreshActiveAndEnabled();
  Engine::Current().RegisterBehaviour(behaviour, detail::ComponentTypeOf(raw->typeId_).hooks);
  if (!runHooks) return;
  // Set before the call, so that activity changes made inside Awake already reach this behaviour.
  // If Awake switches its object off and on again, the second switch sends OnEnable and sets
  // enableNotified_, and the test below then sends no second one.
  behaviour->awoken_ = true;
  CallContained("Awake", behaviour, [behaviour] { behaviour->Awake(); });
  if (behaviour->alive() && behaviour->isActiveAndEnabled() && !behaviour->enableNotified_) {
    behaviour->enableNotified_ = true;
    NotifyEnable(behaviour);
  }
}

void GameObject::RunDeferredCreationHooks() {
  // Components added by a hook are missing from this copy, but AddComponent has already run their
  // hooks. The alive() tests need a destroyed component to stay readable until the loop ends.
  const std::vector<Component*> snapshot = components_;
  for (Component* c : snapshot) {
    auto* b = ComponentAs<Behaviour>(c);
    if (!b || b->awoken_ || !b->alive()) continue;
    b->awoken_ = true;
    CallContained("Awake", b, [b] { b->Awake(); });
    if (b->alive() && b->isActiveAndEnabled() && !b->enableNotified_) {
      b->enableNotified_ = true;
      NotifyEnable(b);
    }
  }
  if (!alive()) return;
  // Copied only after this object's own hooks, so children they added are visited too, and a
  // parent wakes before its children.
  const std::vector<Transform*> children = transform_->children();
  for (Transform* child : children)
    if (child->alive()) child->gameObject()->RunDeferredCreationHooks();
}

void GameObject::SetActive(bool active) {
  if (activeSelf_ == active) return;
  activeSelf_ = active;
  Transform* parent = transform_->parent();
  // An object without a parent counts as having an active one. Under an inactive parent only
  // activeSelf_ changes: the result in the hierarchy stays false, and no hook runs.
  UpdateActiveInHierarchy(parent ? parent->gameObject()->activeInHierarchy() : true);
  if (parent) parent->OnChildrenChanged();
}

void GameObject::UpdateActiveInHierarchy(bool parentActive) {
  const bool now = activeSelf_ && parentActive;
  // An unchanged result ends the walk for the whole subtree. When a parent is activated, a child
  // with activeSelf_ false stays inactive, and nothing below it needs a visit.
  if (now == activeInHierarchy_) return;
  activeInHierarchy_ = now;
  ObjectTable::HierarchyChanged();
  const std::vector<Component*> snapshot = components_;
  // Every behaviour sees the new activity before any of their hooks runs.
  for (Component* c : snapshot)
    if (auto* b = ComponentAs<Behaviour>(c)) b->RefreshActiveAndEnabled();
  for (Component* c : snapshot) {
    auto* b = ComponentAs<Behaviour>(c);
    if (!b || !b->awoken_ || !b->alive()) continue;
    // The member is read again beside now because an earlier hook in this loop may have switched
    // the object off.
    if (now && b->enabled() && !b->enableNotified_ && activeInHierarchy_) {
      b->enableNotified_ = true;
      NotifyEnable(b);
    } else if (!now && b->enableNotified_) {
      // Cleared before the call, so a nested change made by OnDisable does not send it twice.
      b->enableNotified_ = false;
      NotifyDisable(b);
    }
  }
  const std::vector<Transform*> children = transform_->children();
  // Passes the current member rather than now, so children follow the latest state if a hook
  // changed it.
  for (Transform* child : children)
    if (child->alive()) child->gameObject()->UpdateActiveInHierarchy(activeInHierarchy_);
}

Component* GameObject::AddComponent(std::string_view typeName) {
  const ClassInfo* info = ClassRegistry::Find(typeName);
  // Make has already given the object its one transform, so Transform and its subclasses are
  // refused here.
  if (!info || !info->create || info->IsA("Transform")) {
    Log::Error("cannot add component '{}' to '{}': {}", typeName, name_, info ? "not creatable" : "unknown type");
    return nullptr;
  }
  std::unique_ptr<Component> made = info->create();
  Component* raw = made.get();
  Attach(std::move(made), true);
  return raw;
}

Component* GameObject::GetComponent(std::string_view typeName) const {
  // The first match in order of attachment wins; components without class info are passed over.
  for (Component* c : components_) {
    const ClassInfo* info = c->classInfo();
    if (info && info->IsA(typeName)) return c;
  }
  return nullptr;
}

void GameObject::RemoveComponent(Component* component) {
  // Only takes the pointer out of the list and frees nothing, as ObjectTable holds the component.
  // One that is not in the list changes nothing.
  components_.erase(std::remove(components_.begin(), components_.end(), component), components_.end());
}

bool GameObject::TrySendMessage(std::string_view method, const MessageArg& arg) {
  bool received = false;
  const std::vector<Component*> snapshot = components_;
  for (Component* c : snapshot) {
    if (!c->alive()) continue;
    const ClassInfo* info = c->classInfo();
    const MethodInfo* m = info ? info->FindMethod(method) : nullptr;
    if (!m) continue;
    // Counts as received once the method is found, whatever the call then does. Neither the
    // object's activity nor the component's enabled state is tested.
    received = true;
    CallContained(m->name.c_str(), c, [m, c, &arg] { m->call(c, arg); });
  }
  return received;
}

void GameObject::SendMessage(std::string_view method, const MessageArg& arg) {
  if (!TrySendMessage(method, arg)) Log::Error("SendMessage {} has no receiver on '{}'", method, name_);
}

namespace {

GameObject* FindActiveByName(GameObject* object, std::string_view name) {
  // Everything below an inactive object is inactive too, so the whole branch can be skipped.
  if (!object->activeInHierarchy()) return nullptr;
  if (object->name() == name) return object;
  for (Transform* child : object->transform()->children())
    if (GameObject* found = FindActiveByName(child->gameObject(), name)) return found;
  return nullptr;
}

// Tries the roots of the loaded scenes in order and the survivor scene last, stopping at the first
// result. It walks the live lists, so f must not add or remove roots or scenes.
template <typename F>
GameObject* SearchScenes(F&& f) {
  Engine& engine = Engine::Current();
  for (const auto& scene : engine.scenes())
    for (GameObject* root : scene->rootObjects())
      if (GameObject* found = f(root)) return found;
  for (GameObject* root : engine.survivorScene()->rootObjects())
    if (GameObject* found = f(root)) return found;
  return nullptr;
}

GameObject* FindWithTagIn(GameObject* object, std::string_view tag) {
  if (!object->activeInHierarchy()) return nullptr;
  if (object->tag() == tag) return object;
  for (Transform* child : object->transform()->children())
    if (GameObject* found = FindWithTagIn(child->gameObject(), tag)) return found;
  return nullptr;
}

}  // namespace

GameObject* GameObject::Find(std::string_view nameOrPath) {
  if (nameOrPath.empty()) return nullptr;
  const bool rooted = nameOrPath.front() == '/';
  if (rooted) nameOrPath.remove_prefix(1);
  const size_t slash = nameOrPath.find('/');
  if (slash == std::string_view::npos && !rooted)
    return SearchScenes([nameOrPath](GameObject* root) { return FindActiveByName(root, nameOrPath); });
  // "/a/b" gives first "a" and rest "b", tried at roots only. "/a" leaves rest empty, so the root
  // itself is the match.
  const std::string_view first = nameOrPath.substr(0, slash);
  const std::string_view rest = slash == std::string_view::npos ? std::string_view() : nameOrPath.substr(slash + 1);
  auto match = [&](GameObject* candidate) -> GameObject* {
    Transform* t = rest.empty() ? candidate->transform() : candidate->transform()->Find(rest);
    // Only the end of the path is tested, which is enough because an object is active in the
    // hierarchy only under active parents.
    return t && t->gameObject()->activeInHierarchy() ? t->gameObject() : nullptr;
  };
  // A path starts at a root ("/a/b") or, unrooted, at any object of that name.
  std::function<GameObject*(GameObject*)> walk = [&](GameObject* object) -> GameObject* {
    if (object->name() == first)
      if (GameObject* found = match(object)) return found;
    // A rooted path never goes below a root, but the search still moves on to later roots, which
    // may bear the same name.
    if (rooted) return nullptr;
    for (Transform* child : object->transform()->children())
      if (GameObject* found = walk(child->gameObject())) return found;
    return nullptr;
  };
  return SearchScenes(walk);
}

GameObject* GameObject::FindWithTag(std::string_view tag) {
  return SearchScenes([tag](GameObject* root) { return FindWithTagIn(root, tag); });
}

void Destroy(Object* target, float delay) {
  if (!target || !target->alive()) return;
  Engine& engine = Engine::Current();
  if (delay <= 0) {
    engine.RequestDestroy(target);
    return;
  }
  // The target may be destroyed during the delay, so the callback keeps a handle rather than a
  // pointer and does nothing when it no longer resolves.
  const Handle h = target->handle();
  engine.scheduler().Add({}, "", delay, 0, false, [h] {
    if (Object* o = ObjectTable::Resolve(h)) Engine::Current().RequestDestroy(o);
  });
}

void DestroyImmediate(Object* target) {
  if (target && target->alive()) Engine::Current().DestroyNow(target);
}

void DontDestroyOnLoad(GameObject* object) {
  if (!object || !object->alive()) return;
  Engine& engine = Engine::Current();
  GameObject* root = object->transform()->root()->gameObject();
  Scene* survivors = engine.survivorScene();
  // The whole tree moves with its root. One already among the survivors is left alone, since
  // another move would append it to their roots again.
  if (root->scene() != survivors) root->MoveRootToScene(survivors);
}

void GameObject::MoveRootToScene(Scene* scene) {
  // Detaching comes first, while scene_ still names the old scene; the new one is then set on the
  // whole subtree, but only this object joins its roots.
  transform_->DetachFromParent();
  SetSceneRecursive(scene);
  if (scene) scene->roots_.push_back(this);
}

}  // namespace engine
