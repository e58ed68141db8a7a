#pragma once
// A local notification's text.
#include <cstdint>
#include <string>
#include <vector>

#include "data/Table.h"

class StringTemplate;

class MessageTemplate : public Table<MessageTemplate> {
 public:
  static constexpr std::string_view kTableName = "MessageTemplate";
  static constexpr size_t kColumns = 2;

  RowRef<StringTemplate> text;  // the text key of the message
  std::vector<RowRef<StringTemplate>> textList;

  void Read(TableRecord& record);
};
