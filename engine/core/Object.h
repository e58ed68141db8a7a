#pragma once
// Base of everything a Ref can point at (scene objects and components).
//
// Every live object has a slot in one process-wide table; a Ref holds the slot
// index and the slot's generation. Destroying an object bumps the generation,
// so stale Refs read as none instead of reaching freed memory. The memory
// itself is released later (see ObjectTable::FreeGraveyard), when no call
// stack can still be inside the object.
#include <cstdint>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

namespace engine {

struct Handle {
  uint32_t index = 0;  // 0 is never a live slot
  uint32_t generation = 0;
  // Ordered by slot, then generation: a set of handles is walked the same way
  // in every build, and a slot used again is another key.
  auto operator<=>(const Handle&) const = default;
};

class Object {
 public:
  Object(const Object&) = delete;
  Object& operator=(const Object&) = delete;
  virtual ~Object();

  Handle handle() const { return handle_; }
  // False once the object has been destroyed (its Refs read none).
  bool alive() const;
  // True from a Destroy request until the end-of-frame pass carries it out.
  bool destroyRequested() const { return destroyRequested_; }

 protected:
  Object();

 private:
  friend class ObjectTable;
  friend class Engine;
  Handle handle_;
  bool destroyRequested_ = false;
};

// Raised when code goes through a Ref (or accessor) whose target is gone; the
// engine catches it around every hook and callback.
class NullReferenceError : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

class ObjectTable {
 public:
  // Takes ownership of a newly made object and gives it a slot.
  static void Adopt(std::unique_ptr<Object> object);
  // Inline: the frame loop resolves every behaviour several times a frame.
  static Object* Resolve(Handle handle) {
    if (handle.index == 0 || handle.index >= slotCount_) return nullptr;
    const Slot& slot = slots_[handle.index];
    return slot.generation == handle.generation ? slot.object.get() : nullptr;
  }
  // Asks for the handle's slot to be brought into the cache ahead of a
  // Resolve, for passes over many scattered objects.
  static void PrefetchSlot(Handle handle) {
    if (handle.index < slotCount_) __builtin_prefetch(&slots_[handle.index]);
  }
  // Ends the object's slot (its Refs read none) and keeps its memory in the
  // graveyard until FreeGraveyard.
  static void Release(Object* object);
  static void FreeGraveyard();
  static size_t LiveCount();

  // Bumped by every change that can alter what a lookup finds (objects and
  // components coming and going, parents, sibling order, activity, enabled
  // state, tags), so a lookup may keep its answer while this holds.
  static uint64_t hierarchyVersion() { return hierarchyVersion_; }
  static void HierarchyChanged() { ++hierarchyVersion_; }

 private:
  struct Slot {
    std::unique_ptr<Object> object;
    uint32_t generation = 1;
  };
  struct Table;
  static Table& TheTable();
  static inline uint64_t hierarchyVersion_ = 0;
  // The table's slots as Resolve reads them, updated whenever they move.
  static inline const Slot* slots_ = nullptr;
  static inline size_t slotCount_ = 0;
};

}  // namespace engine
