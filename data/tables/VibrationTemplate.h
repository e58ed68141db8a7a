#pragma once
// A camera-shake preset; a duration of 0 means no shake.
#include <cstdint>
#include <string>

#include "data/Table.h"

class VibrationTemplate : public Table<VibrationTemplate> {
 public:
  static constexpr std::string_view kTableName = "VibrationTemplate";
  static constexpr size_t kColumns = 4;

  // A shake of a hit lasts a moment; the two bound the points a shake is made of.
  static constexpr float kLongestDuration = 10;
  static constexpr int32_t kMostVibrato = 100;

  float duration = 0;  // seconds, at most kLongestDuration
  float strength = 0;
  int32_t vibrato = 0;  // oscillation count, at most kMostVibrato

  void Read(TableRecord& record);
};
