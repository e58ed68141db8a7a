/*
 * Counts the live objects of a kind through move-only slots: Take raises the count, and releasing
 * or destroying a slot lowers it.
 */
#include "engine/core/LiveBound.h"

#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace engine {

LiveBound::Slot& LiveBound::Slot::operator=(Slot&& other) noexcept {
  if (this != &other) {
    // The place already held goes back first; overwriting bound_ alone would leave it counted for
    // good.
    Release();
    bound_ = other.bound_;
    other.bound_ = nullptr;
  }
  return *this;
}

void LiveBound::Slot::Release() {
  if (!bound_) return;
  --bound_->live_;
  bound_ = nullptr;
}

LiveBound::LiveBound(const char* kind, size_t most, const char* atMost) : kind_(kind), most_(most), atMost_(atMost) {
  Engine::AddProcessReset([this] { warned_ = false; });
}

bool LiveBound::Full() {
  if (live_ < most_) return false;
  if (!warned_) Log::Warning("{} {} alive at once, the most play holds: {}", most_, kind_, atMost_);
  warned_ = true;
  return true;
}

LiveBound::Slot LiveBound::Take() {
  if (Full()) return Slot();
  ++live_;
  return Slot(this);
}

}  // namespace engine
