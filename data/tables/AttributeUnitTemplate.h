#pragma once
// One numeric attribute slot, or one modifier of it: a modifier applies to a
// slot of its type whose tags hold its tag.
#include <cstdint>
#include <string>
#include <vector>

#include "data/Table.h"
#include "data/tables/AlgorithmType.h"
#include "data/tables/AttributeType.h"

class StringTemplate;

class AttributeUnitTemplate : public Table<AttributeUnitTemplate> {
 public:
  static constexpr std::string_view kTableName = "AttributeUnitTemplate";
  static constexpr size_t kColumns = 6;

  AttributeType type = AttributeType::None;
  RowRef<StringTemplate> description;  // text whose {0} shows the value
  std::vector<RowRef<StringTemplate>> descriptionList;
  std::string tag;  // "," separated tags
  AlgorithmType algorithm = AlgorithmType::None;  // how a modifier combines with the running value
  int32_t priority = 0;  // order in which the modifiers of a slot apply

  void Read(TableRecord& record);
};
