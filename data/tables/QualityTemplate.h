#pragma once
// A quality tier of weapons.
#include <cstdint>
#include <string>
#include <vector>

#include "data/Table.h"
#include "engine/core/Math.h"

class StringTemplate;

class QualityTemplate : public Table<QualityTemplate> {
 public:
  static constexpr std::string_view kTableName = "QualityTemplate";
  static constexpr size_t kColumns = 6;

  RowRef<StringTemplate> description;  // tier name
  std::vector<RowRef<StringTemplate>> descriptionList;
  std::string shopBg;  // sprite of the shop cell background
  std::string talentBg;  // sprite of a talent background; no screen reads it
  engine::Color color{0, 0, 0, 0};
  int32_t level = 0;  // tier rank, sent with weapon analytics

  void Read(TableRecord& record);
};
