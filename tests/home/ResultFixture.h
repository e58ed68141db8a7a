#pragma once
// A won level's result screen over the home screen's layers: the coin and
// gem bar on "TopLayer", the screen under "PopupLayer" with fixed play
// statistics, and every hand-over to the continue callback recorded.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

#include "data/LevelManager.h"
#include "data/TableText.h"
#include "data/tables/LevelTemplate.h"
#include "panels/TokenBox.h"
#include "shell/PopupPanel.h"
#include "tests/shop/OfferFixture.h"

class ResultFixture : public OfferFixture {
 protected:
  void SetUp() override {
    OfferFixture::SetUp();
    TokenBox::Create(topLayer_->transform());
  }
  // The gold factor of the common attributes (its base in the root row),
  // and fields of the first level's row by column.
  void EditTables() override {
    if (!goldFactor_.empty()) EditMainRow({{kCommonValues, goldFactor_}});
    if (firstLevelEdits_.empty()) return;
    const std::string text = ConfigManager::GetConfigText("LevelTemplate");
    const size_t firstEnd = text.find(TableText::kRecordSeparator);
    std::vector<std::string> fields;
    for (std::string_view field : TableText::Fields(std::string_view(text).substr(0, firstEnd)))
      fields.emplace_back(field);
    for (const auto& [column, value] : firstLevelEdits_) fields.at(column) = value;
    LevelTemplate::SetSerializeCsv(EconomyFixture::Record(fields) + text.substr(firstEnd));
  }

  template <typename Screen>
  Screen* Open(int32_t levelIndex) {
    LevelManager::instance().SetLevelIndex(levelIndex);
    Screen::Create(popupLayer_->transform(), kGameTime, kContinueTimes, kKills, kSkillCasts,
                   [this](PopupPanel* screen) { continued_.push_back(screen); });
    Frames(1);
    const std::vector<Screen*> screens = popupLayer_->GetComponentsInChildren<Screen>();
    return screens.empty() ? nullptr : screens.front();
  }
  static void Remote(const std::string& json) {
    GameApplication::Instance()->mRemoteJsonData = engine::Json::parse(json);
    TovApplication::onGetRemoteParamsCompleted.Raise();
  }
  // The placement of every ad button reported shown.
  std::vector<std::string> ShownAdButtons() const {
    std::vector<std::string> placements;
    for (const Event& event : Events())
      if (event.name == "gt_ad_button_show")
        for (const auto& [key, value] : event.params)
          if (key == "ad_position") placements.push_back(value);
    return placements;
  }
  // One parameter of the last "gt_end_play".
  std::string EndPlay(const std::string& key) const {
    for (const auto& [name, value] : Last("gt_end_play"))
      if (name == key) return value;
    return "(none)";
  }

  static constexpr float kGameTime = 42.4f;
  static constexpr int32_t kContinueTimes = 1, kKills = 7, kSkillCasts = 2;
  // Columns of a level row.
  static constexpr size_t kLevelType = 6, kGemReward = 16, kRecommendedPrimary = 19, kRecommendedProgress = 22;
  std::string goldFactor_;
  std::map<size_t, std::string> firstLevelEdits_;
  std::vector<PopupPanel*> continued_;
};
