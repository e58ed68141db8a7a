/*
 * Declares a table row with a badge's icon, background colour and description. Until Read fills
 * it, the colour is fully transparent black and the icon path is empty.
 */
#pragma once
// The property badge of a primary weapon.
#include <cstdint>
#include <string>
#include <vector>

#include "data/Table.h"
#include "engine/core/Math.h"

class StringTemplate;

class WeaponPropertyTemplate : public Table<WeaponPropertyTemplate> {
 public:
  static constexpr std::string_view kTableName = "WeaponPropertyTemplate";
  // One more than the three columns Read names.
  static constexpr size_t kColumns = 4;

  std::string icon;
  engine::Color color{0, 0, 0, 0};  // badge background
  RowRef<StringTemplate> description;
  std::vector<RowRef<StringTemplate>> descriptionList;

  void Read(TableRecord& record);
};
