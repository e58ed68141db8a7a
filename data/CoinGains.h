#pragma once
// Every coin gain the game makes, told as it is made, whatever the store
// writes: its reason and the coins asked for (the balance takes them up to
// its top). The analytics tell only of a gain the balance took, once it is
// stored; a judge of what the game pays listens here instead.
#include <cstdint>
#include <string>

#include "engine/core/Event.h"

struct CoinGains {
  static engine::Event<const std::string& /*reason*/, int32_t /*asked*/> onGain;
};
