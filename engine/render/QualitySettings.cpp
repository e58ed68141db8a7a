/*
 * Static accessors that look up the current engine's service on each call and read or write its
 * level.
 */
#include "engine/render/QualitySettings.h"

#include <algorithm>

namespace engine {

int QualitySettings::GetQualityLevel() { return Engine::Current().Service<QualitySettings>().level_; }

void QualitySettings::SetQualityLevel(int level) {
  // With three levels, 7 is stored as 2 and -1 as 0.
  Engine::Current().Service<QualitySettings>().level_ = std::clamp(level, 0, kLevels - 1);
}

}  // namespace engine
