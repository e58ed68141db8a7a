#pragma once
// A small number per dynamic component type, given the first time a
// component of that type is attached, so the frame's type questions (is it
// a T, which registered class is it, which hooks does it have) are array
// reads instead of dynamic_casts and name compares.
#include <cstdint>
#include <typeinfo>

namespace engine {

struct ClassInfo;

// The per-frame hooks a class may override. The frame's passes walk only
// the behaviours whose class overrides the pass's hook, so a frame costs
// nothing for the many behaviours that only react to events.
enum BehaviourHooks : uint8_t {
  kFixedUpdateHook = 1,
  kUpdateHook = 2,
  kLateUpdateHook = 4,
  kAllHooks = kFixedUpdateHook | kUpdateHook | kLateUpdateHook,
};

struct ComponentType {
  const ClassInfo* info = nullptr;  // none for a type not registered
  uint8_t hooks = 0;                // BehaviourHooks the type overrides
};

namespace detail {
// The id of the type; `hooks` are taken for a type the registry does not
// know, the first time it is seen (the registry knows a registered type's).
uint32_t ComponentTypeId(const std::type_info& type, uint8_t hooks);
ComponentType ComponentTypeOf(uint32_t id);
}  // namespace detail

}  // namespace engine
