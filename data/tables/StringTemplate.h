#pragma once
// A text the player reads, by key "@" and digits, in the device's language.
#include <cstdint>
#include <string>

#include "data/Table.h"

class StringTemplate : public Table<StringTemplate> {
 public:
  static constexpr std::string_view kTableName = "StringTemplate";
  static constexpr size_t kColumns = 2;

  std::string text;  // exactly as stored; "{0}" ... are filled by the caller

  void Read(TableRecord& record);
};
