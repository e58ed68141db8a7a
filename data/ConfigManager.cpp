/*
 * Loads the text assets of the game's tables and hands them over unparsed. Initialize walks the
 * table list once, guarded by a flag, and swaps in a string table chosen by system language. Reset
 * drops the flag and loads again at once, while Clear, which runs on a process reset, empties the
 * tables and leaves loading to the next Initialize.
 */
#include "data/ConfigManager.h"

#include <algorithm>
#include <cctype>

#include "engine/assets/Resources.h"
#include "engine/assets/TextAsset.h"
#include "engine/platform/Application.h"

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
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

namespace {

template <typename... Tables>
struct TableList {
  // Calls f once per table type, from left to right. The type is passed as a template argument, so
  // f must be a templated callable such as a generic lambda; no table object is needed.
  template <typename F>
  static void ForEach(F&& f) {
    (f.template operator()<Tables>(), ...);
  }
};

// In loading order: the alphabetical order of the class names.
using AllTables =
    TableList<AttributeUnitTemplate, CameraFollowingTemplate, ConstantTemplate, LevelTemplate, MainTemplate,
              MessageTemplate, MonsterTemplate, ObstacleTemplate, PrimaryWeaponTemplate, QualityTemplate,
              SceneRewardTemplate, SecondaryWeaponTemplate, SigninTemplate, SkillTemplate, SoundTemplate,
              StringTemplate, TalentLevelTemplate, TalentLotteryTimesTemplate, TalentTemplate, VibrationTemplate,
              WeaponLevelTemplate, WeaponPropertyTemplate>;

}  // namespace

bool ConfigManager::sInitialized = false;
const bool ConfigManager::kResetRegistered = engine::Engine::AddProcessReset(ConfigManager::Clear);

void ConfigManager::Initialize() {
  if (sInitialized) return;
  // Set before loading, so a call made while the texts are being handed out returns at once
  // instead of starting over. A text that failed to load is therefore not tried again until Reset
  // or Clear.
  sInitialized = true;
  const std::string stringTable = StringTemplateName(SystemLanguage());
  AllTables::ForEach([&]<typename T>() {
    const std::string name = std::is_same_v<T, StringTemplate> ? stringTable : std::string(T::kTableName);
    T::SetSerializeCsv(GetConfigText(name));
  });
}

void ConfigManager::Reset() {
  // Without this Initialize would return at once. The tables are not cleared here; the new text
  // replaces the old.
  sInitialized = false;
  Initialize();
}

void ConfigManager::Clear() {
  sInitialized = false;
  AllTables::ForEach([]<typename T>() { T::Clear(); });
}

std::string ConfigManager::GetConfigText(const std::string& name) {
  // Initialize keeps its flag set even when this returns nothing, so after a first call without an
  // engine the tables stay empty until Reset or Clear.
  if (!engine::Engine::CurrentOrNull()) {
    engine::Log::Warning("table '{}': no engine runs, so there are no resources", name);
    return {};
  }
  // A missing asset is logged once by the loader; the table stays empty.
  const auto asset = engine::Resources::Load<engine::TextAsset>(name);
  return asset ? asset->text() : std::string();
}

std::string ConfigManager::StringTemplateName(std::string_view systemLanguage) {
  std::string language(systemLanguage);
  // The parameter is unsigned because std::tolower is undefined for negative values, which a plain
  // char can hold for non-ASCII bytes.
  std::transform(language.begin(), language.end(), language.begin(),
                 [](unsigned char c) { return static_cast<char>(std::tolower(c)); });
  // A substring test, so "ChineseSimplified" and "ChineseTraditional" share one table, whereas
  // Japanese must match the whole name.
  if (language.find("chinese") != std::string::npos) return "StringTemplate_Chinese";
  if (language == "japanese") return "StringTemplate_Japanese";
  return "StringTemplate";
}

std::string ConfigManager::SystemLanguage() {
  return std::string(engine::SystemLanguageName(engine::Application::systemLanguage()));
}
