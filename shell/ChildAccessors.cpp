/*
 * Backs the accessor macros: each function returns its cached target while that lives, and
 * otherwise finds it and refills the cache.
 */
#include "shell/ChildAccessors.h"

namespace child_accessors {

engine::GameObject* Object(engine::Ref<engine::GameObject>& cache, const engine::Component* view, const char* name) {
  if (engine::GameObject* cached = cache.Get()) return cached;
  engine::GameObject* found = TovUtils::FindGameObjectByNameInAllChildren(view->gameObject(), name);
  cache = found;
  return found;
}

engine::Transform* TransformOf(engine::Ref<engine::Transform>& cache, engine::GameObject* node, const char* name) {
  if (engine::Transform* cached = cache.Get()) return cached;
  // Object returns null for a missing node; here the miss throws and names the node.
  if (!node) throw engine::NullReferenceError(std::string("bound node '") + name + "' is missing");
  cache = node->transform();
  return node->transform();
}

}  // namespace child_accessors
