#include "engine/assets/TemplateOrigin.h"

#include <functional>
#include <set>
#include <vector>

#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"

namespace engine {

namespace {

// By object slot; an entry counts only for the generation that made it, so
// an object made later in the same slot has none.
struct Origin {
  uint32_t generation = 0;
  const std::string* path = nullptr;
};
std::vector<Origin> gOrigins;
// Each path once: recording a root allocates nothing once its path is known.
std::set<std::string, std::less<>> gPaths;
const std::string kNone;

const bool kResetRegistered = Engine::AddProcessReset([] {
  gOrigins.clear();
  gPaths.clear();
});

}  // namespace

const std::string& TemplatePathOf(const GameObject* object) {
  if (!object) return kNone;
  const Handle handle = object->handle();
  if (handle.index >= gOrigins.size()) return kNone;
  const Origin& origin = gOrigins[handle.index];
  return origin.path && origin.generation == handle.generation ? *origin.path : kNone;
}

void SetTemplatePathOf(const GameObject& object, std::string_view path) {
  const Handle handle = object.handle();
  if (handle.index >= gOrigins.size()) gOrigins.resize(handle.index + 1);
  auto known = gPaths.find(path);
  if (known == gPaths.end()) known = gPaths.emplace(path).first;
  gOrigins[handle.index] = {handle.generation, &*known};
}

}  // namespace engine
