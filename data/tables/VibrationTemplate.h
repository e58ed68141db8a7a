#pragma once
// A camera-shake preset; a duration of 0 means no shake.
#include <cstdint>
#include <string>

#include "data/Table.h"

class VibrationTemplate : public Table<VibrationTemplate> {
 public:
  static constexpr std::string_view kTableName = "VibrationTemplate";
  static constexpr size_t kColumns = 4;

  float duration = 0;  // seconds
  float strength = 0;
  int32_t vibrato = 0;  // oscillation count

  void Read(TableRecord& record);
};
