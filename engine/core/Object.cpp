/*
 * Owns every adopted object through a table of slots that are used again. Release retires the
 * handle at once but only parks the object in the graveyard; FreeGraveyard runs the destructors
 * later.
 */
#include "engine/core/Object.h"

namespace engine {

struct ObjectTable::Table {
  std::vector<Slot> slots = std::vector<Slot>(1);  // slot 0 stays empty
  std::vector<uint32_t> freeSlots;
  std::vector<std::unique_ptr<Object>> graveyard;
  std::vector<std::unique_ptr<Object>> dying;  // being freed
  bool freeing = false;
  size_t live = 0;
};

ObjectTable::Table& ObjectTable::TheTable() {
  static Table table;
  return table;
}

Object::Object() = default;
Object::~Object() = default;

bool Object::alive() const { return ObjectTable::Resolve(handle_) == this; }

void ObjectTable::Adopt(std::unique_ptr<Object> object) {
  HierarchyChanged();
  Table& t = TheTable();
  uint32_t index;
  if (!t.freeSlots.empty()) {
    index = t.freeSlots.back();
    t.freeSlots.pop_back();
  } else {
    index = static_cast<uint32_t>(t.slots.size());
    t.slots.emplace_back();
    // Growing may move the buffer, and Resolve reads through this copy of the pointer.
    slots_ = t.slots.data();
    slotCount_ = t.slots.size();
  }
  Slot& slot = t.slots[index];
  object->handle_ = Handle{index, slot.generation};
  slot.object = std::move(object);
  ++t.live;
}

void ObjectTable::Release(Object* object) {
  Table& t = TheTable();
  const Handle h = object->handle_;
  // A second Release finds the handle stale and stops here, so the slot is not freed twice.
  if (Resolve(h) != object) return;
  HierarchyChanged();
  Slot& slot = t.slots[h.index];
  t.graveyard.push_back(std::move(slot.object));
  // A handle {5, 1} stops resolving once slot 5 reaches generation 2, even after another object
  // moves in.
  ++slot.generation;
  t.freeSlots.push_back(h.index);
  --t.live;
}

void ObjectTable::FreeGraveyard() {
  // Destructors may release further objects; keep going until empty. The
  // two lists trade buffers, so neither is given up.
  Table& t = TheTable();
  // A destructor that calls back in returns here, and the outer loop frees what it released.
  if (t.freeing) return;
  t.freeing = true;
  while (!t.graveyard.empty()) {
    t.dying.swap(t.graveyard);
    t.dying.clear();
  }
  t.freeing = false;
}

size_t ObjectTable::LiveCount() { return TheTable().live; }

}  // namespace engine
