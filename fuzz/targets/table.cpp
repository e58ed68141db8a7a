// A text table's text into its table, as the loader hands it over, then
// every lookup the game makes in it: the first byte picks the table.
#include <cstddef>
#include <cstdint>
#include <string>

#include "data/ConfigManager.h"
#include "data/tables/AttributeUnitTemplate.h"
#include "data/tables/CameraFollowingTemplate.h"
#include "data/tables/ConstantTemplate.h"
#include "data/tables/LevelTemplate.h"
#include "data/tables/MainTemplate.h"
#include "data/tables/MessageTemplate.h"
#include "data/tables/MonsterTemplate.h"
#include "data/tables/ObstacleTemplate.h"
#include "data/tables/PrimaryWeaponTemplate.h"
#include "data/tables/QualityTemplate.h"
#include "data/tables/SceneRewardTemplate.h"
#include "data/tables/SecondaryWeaponTemplate.h"
#include "data/tables/SigninTemplate.h"
#include "data/tables/SkillTemplate.h"
#include "data/tables/SoundTemplate.h"
#include "data/tables/StringTemplate.h"
#include "data/tables/TalentLevelTemplate.h"
#include "data/tables/TalentLotteryTimesTemplate.h"
#include "data/tables/TalentTemplate.h"
#include "data/tables/VibrationTemplate.h"
#include "data/tables/WeaponLevelTemplate.h"
#include "data/tables/WeaponPropertyTemplate.h"
#include "fuzz/FuzzEngine.h"

namespace {

template <typename T>
void Feed(const std::string& text) {
  T::SetSerializeCsv(text);
  for (const auto& row : T::Lis()) T::Tem(row->key);
}

template <typename... Tables>
void FeedOne(size_t which, const std::string& text) {
  size_t i = 0;
  ((i++ == which ? Feed<Tables>(text) : void()), ...);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  fuzzing::FuzzEngine::Shared(fuzzing::FuzzEngine::Physics::Without);
  // The assets once, first, so that the input is not replaced by them; an
  // input replaces its table whole, so the others stay as the assets left them.
  static const bool loaded = (ConfigManager::Initialize(), true);
  (void)loaded;
  const std::string text(fuzzing::Text(data + 1, size - 1));
  FeedOne<AttributeUnitTemplate, CameraFollowingTemplate, ConstantTemplate, LevelTemplate, MainTemplate,
          MessageTemplate, MonsterTemplate, ObstacleTemplate, PrimaryWeaponTemplate, QualityTemplate,
          SceneRewardTemplate, SecondaryWeaponTemplate, SigninTemplate, SkillTemplate, SoundTemplate, StringTemplate,
          TalentLevelTemplate, TalentLotteryTimesTemplate, TalentTemplate, VibrationTemplate, WeaponLevelTemplate,
          WeaponPropertyTemplate>(data[0] % 22, text);
  return 0;
}
