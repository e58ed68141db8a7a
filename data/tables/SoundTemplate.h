#pragma once
// What a numeric sound key plays.
#include <cstdint>
#include <string>

#include "data/Table.h"

class SoundTemplate : public Table<SoundTemplate> {
 public:
  static constexpr std::string_view kTableName = "SoundTemplate";
  static constexpr size_t kColumns = 5;

  std::string ClipPath;  // the audio clip's resource path
  float Delay = 0;  // seconds from the request to the start
  float volume = 0;
  bool IsLoop = false;

  void Read(TableRecord& record);
};
