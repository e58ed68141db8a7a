#pragma once
// A fresh engine with the shipped data set handed out, so that a test may
// replace or extend a table's text before anything parses it. The platform
// bridge the game state reports to talks to a recording native library; it
// is made on first use, without the application's splash and first scene.
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "data/ConfigManager.h"
#include "data/GameManager.h"
#include "data/TableText.h"
#include "data/tables/MainTemplate.h"
#include "shell/GameApplication.h"
#include "support/EngineTest.h"
#include "support/FakeNative.h"

class EconomyFixture : public testsupport::EngineTest {
 protected:
  void SetUp() override {
    EngineTest::SetUp();
    ConfigManager::Initialize();
  }

  void EngineStarted() override {
    GameApplication::StartupScene = "";
    native_ = testsupport::FakeNative::Install();
    native_->Answer(kUBridge, "GetAppActivity", engine::JavaObjectRef{"activity"});
    native_->Answer(kUBridge, "GetTag", std::string(kAppTag));
  }

  static constexpr const char* kUBridge = "com.tovgame.UBridge";
  static constexpr const char* kAppTag = "zo_an";
  std::shared_ptr<testsupport::FakeNative> native_;

  // The fields joined into one record.
  static std::string Record(const std::vector<std::string>& fields) { return Join(fields, TableText::kFieldSeparator); }

  // The shipped rows of table T followed by these records.
  template <typename T>
  static void AppendRecords(const std::vector<std::string>& records) {
    T::SetSerializeCsv(ConfigManager::GetConfigText(std::string(T::kTableName)) +
                       std::string(TableText::kRecordSeparator) + Join(records, TableText::kRecordSeparator));
  }

  // Only these records in table T.
  template <typename T>
  static void ReplaceRecords(const std::vector<std::string>& records) {
    T::SetSerializeCsv(Join(records, TableText::kRecordSeparator));
  }

  // The shipped root row with some fields (by column number) replaced.
  static void EditMainRow(const std::map<size_t, std::string>& replaced) {
    const std::string text = ConfigManager::GetConfigText("MainTemplate");
    std::vector<std::string> fields;
    for (std::string_view field : TableText::Fields(TableText::Records(text).front())) fields.emplace_back(field);
    for (const auto& [column, value] : replaced) fields.at(column) = value;
    MainTemplate::SetSerializeCsv(Record(fields));
  }

  // The shipped rows of table T, with one field (by column number) of the row keyed key replaced.
  template <typename T>
  static void EditRow(std::string_view key, size_t column, const std::string& value) {
    const std::string shipped = ConfigManager::GetConfigText(std::string(T::kTableName));
    std::vector<std::string> records;
    for (std::string_view record : TableText::Records(shipped)) {
      std::vector<std::string> fields;
      for (std::string_view field : TableText::Fields(record)) fields.emplace_back(field);
      if (fields.at(0) == key) fields.at(column) = value;
      records.push_back(Record(fields));
    }
    ReplaceRecords<T>(records);
  }

  // Columns of the root row.
  static constexpr size_t kLevels = 1, kLoopLevels = 2, kCommonSlots = 4, kCommonValues = 5, kTalents = 6,
                          kLotteryPrices = 7, kShopPrimary = 8, kShopSecondary = 9, kShopSkill = 10;

 private:
  static std::string Join(const std::vector<std::string>& parts, std::string_view separator) {
    std::string joined;
    for (size_t i = 0; i < parts.size(); ++i) {
      if (i) joined += separator;
      joined += parts[i];
    }
    return joined;
  }
};
