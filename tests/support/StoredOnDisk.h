#pragma once
// What a relaunch would find in the preferences file at this moment, as a
// second process reads it: for tests of what a kill mid-change keeps.
#include <cstdint>
#include <string_view>

#include "engine/platform/Prefs.h"
#include "engine/platform/PrefsStore.h"

namespace testsupport {

inline std::int32_t IntOnDisk(std::string_view key, std::int32_t absent = -1) {
  return engine::PrefsStore(engine::Prefs::store()->path()).GetInt(key, absent);
}

}  // namespace testsupport
