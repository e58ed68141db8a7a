#include "engine/core/ComponentType.h"

#include <typeindex>
#include <unordered_map>
#include <vector>

#include "engine/core/ClassRegistry.h"

namespace engine::detail {
namespace {

struct Types {
  // Keyed by the type_info's address: in one program a type has one, and a
  // second one (from a shared library) only costs a second id.
  std::unordered_map<const std::type_info*, uint32_t> ids;
  std::vector<ComponentType> types = std::vector<ComponentType>(1);  // id 0: not yet known
};

Types& TheTypes() {
  static Types types;
  return types;
}

}  // namespace

uint32_t ComponentTypeId(const std::type_info& type, uint8_t hooks) {
  Types& t = TheTypes();
  auto [at, added] = t.ids.emplace(&type, static_cast<uint32_t>(t.types.size()));
  if (added) {
    const ClassInfo* info = ClassRegistry::Find(std::type_index(type));
    t.types.push_back({info, info ? info->hooks : hooks});
  }
  return at->second;
}

ComponentType ComponentTypeOf(uint32_t id) {
  const Types& t = TheTypes();
  return id < t.types.size() ? t.types[id] : ComponentType{};
}

}  // namespace engine::detail
