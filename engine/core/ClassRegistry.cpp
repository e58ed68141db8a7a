/*
 * Stores the registered component classes and answers lookups by name or type. Add fills one
 * process-wide registry, and both Find functions return null for an unknown key. A base is kept as
 * a type and looked up at each step of a walk, so a class may register before its base.
 */
#include "engine/core/ClassRegistry.h"

#include <map>

#include "engine/core/Behaviour.h"
#include "engine/core/Log.h"
#include "engine/core/Transform.h"

namespace engine {
namespace {

struct Registry {
  // Held by pointer so the addresses in both maps stay valid as the vector grows.
  std::vector<std::unique_ptr<ClassInfo>> classes;
  std::map<std::string, ClassInfo*, std::less<>> byName;
  std::map<std::type_index, ClassInfo*> byType;
};

// Function-local so that registrations from any translation unit's static
// initialisation find it constructed.
Registry& TheRegistry() {
  static Registry registry;
  return registry;
}

}  // namespace

const ClassInfo* ClassInfo::baseInfo() const {
  return baseType == typeid(void) ? nullptr : ClassRegistry::Find(baseType);
}

bool ClassInfo::IsA(std::string_view className) const {
  for (const ClassInfo* c = this; c; c = c->baseInfo())
    if (c->name == className) return true;
  return false;
}

const FieldInfo* ClassInfo::FindField(std::string_view field) const {
  // Own fields come before the bases', so a derived field hides a base field of the same name.
  for (const ClassInfo* c = this; c; c = c->baseInfo())
    for (const FieldInfo& f : c->fields)
      if (f.name == field) return &f;
  return nullptr;
}

const MethodInfo* ClassInfo::FindMethod(std::string_view method) const {
  for (const ClassInfo* c = this; c; c = c->baseInfo())
    for (const MethodInfo& m : c->methods)
      if (m.name == method) return &m;
  return nullptr;
}

const ClassInfo* ClassRegistry::Find(std::string_view name) {
  Registry& r = TheRegistry();
  auto it = r.byName.find(name);
  return it == r.byName.end() ? nullptr : it->second;
}

const ClassInfo* ClassRegistry::Find(std::type_index type) {
  Registry& r = TheRegistry();
  auto it = r.byType.find(type);
  return it == r.byType.end() ? nullptr : it->second;
}

std::vector<const ClassInfo*> ClassRegistry::All() {
  std::vector<const ClassInfo*> out;
  for (const auto& c : TheRegistry().classes) out.push_back(c.get());
  return out;
}

void ClassRegistry::Add(ClassInfo info) {
  Registry& r = TheRegistry();
  // The first registration of a name wins; a later one is logged and dropped.
  if (r.byName.count(info.name)) {
    Log::Error("class '{}' registered twice", info.name);
    return;
  }
  auto owned = std::make_unique<ClassInfo>(std::move(info));
  r.byName[owned->name] = owned.get();
  // A type registered under two names is found by both, but here the later entry replaces the
  // earlier.
  r.byType[owned->type] = owned.get();
  r.classes.push_back(std::move(owned));
}

// The void base makes baseInfo() return null, which ends the walks.
ENGINE_REGISTER_CLASS(Component, void) {}
ENGINE_REGISTER_CLASS(Behaviour, Component) {}
ENGINE_REGISTER_CLASS(Transform, Component) {}

}  // namespace engine
