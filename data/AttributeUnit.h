#pragma once
// One modifier of an attribute (or the seed of a slot): a row of the
// attribute-unit table and a value. Units are shared objects; the notifier
// removes a global unit by identity, a slot removes the first unit equal to
// it (same row, same value), so two talents with equal units stay apart.
#include <memory>

#include "data/RowMap.h"
#include "data/tables/AttributeUnitTemplate.h"

class AttributeUnit {
 public:
  AttributeUnit(RowRef<AttributeUnitTemplate> unitTemplate, float unitValue)
      : template_(std::move(unitTemplate)), value(unitValue) {}

  // Same row and same value.
  friend bool operator==(const AttributeUnit& a, const AttributeUnit& b) {
    return a.template_ == b.template_ && a.value == b.value;
  }

  RowRef<AttributeUnitTemplate> template_;
  float value = 0;
};

using AttributeUnitPtr = std::shared_ptr<AttributeUnit>;
