#pragma once
// Every coin gain the game makes, told as it is made, whatever the store
// writes: its reason, the coins asked for and those the balance took (fewer
// at the balance's top, 0 when it is full). The analytics tell only of a
// gain the balance took, once it is stored; a judge of what the game pays
// listens here instead.
#include <cstdint>
#include <string>

#include "engine/core/Event.h"

struct CoinGains {
  static engine::Event<const std::string& /*reason*/, int32_t /*asked*/, int32_t /*taken*/> onGain;
};
