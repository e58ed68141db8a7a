#pragma once
// The most objects of one kind alive at once. Play makes some kinds per
// event (a spawn, a split, a shot, a hit), so data could otherwise grow a
// frame's cost without end: each object of such a kind holds a slot from
// its kind's bound while it lives. Reaching the most is warned of once per
// process, with what the kind does about it.
#include <cstddef>

#include "engine/core/Component.h"

namespace engine {

class LiveBound {
 public:
  // A place in a bound, given back when it is released or destroyed. An
  // empty slot (none was free) holds nothing.
  class Slot {
   public:
    Slot() = default;
    Slot(const Slot&) = delete;
    Slot& operator=(const Slot&) = delete;
    Slot(Slot&& other) noexcept : bound_(other.bound_) { other.bound_ = nullptr; }
    Slot& operator=(Slot&& other) noexcept;
    ~Slot() { Release(); }

    explicit operator bool() const { return bound_ != nullptr; }
    void Release();

   private:
    friend class LiveBound;
    explicit Slot(LiveBound* bound) : bound_(bound) {}
    LiveBound* bound_ = nullptr;
  };

  // kind names the objects in the warning ("monsters"); atMost says what
  // happens to one past the most ("further spawns wait until some die").
  LiveBound(const char* kind, size_t most, const char* atMost);

  // Whether the kind is at its most; the first time it is, warned of.
  bool Full();
  // A slot, or an empty one when the kind is at its most.
  Slot Take();

 private:
  const char* kind_;
  size_t most_;
  const char* atMost_;
  size_t live_ = 0;
  bool warned_ = false;
};

// Holds its object's slot for as long as the object lives: for a kind
// whose objects are made from templates and carry no class of their own.
class LiveSlotHolder final : public Component {
 public:
  LiveBound::Slot slot;
};

}  // namespace engine
