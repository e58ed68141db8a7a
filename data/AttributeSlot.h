#pragma once
// One attribute of one set: a base value from a table row and the modifier
// units applied to it in ascending priority (equal priorities in order of
// arrival). The final value is cached, since combat reads it every shot.
#include <set>
#include <string>
#include <vector>

#include "data/AttributeUnit.h"
#include "data/tables/AttributeType.h"

class AttributeSlot {
 public:
  // The slot of unit's row, with unit's value as its base.
  explicit AttributeSlot(const AttributeUnit& unit);

  const RowRef<AttributeUnitTemplate>& template_() const { return mTemplate; }
  const std::vector<AttributeUnitPtr>& attributeUnits() const { return mAttributeUnits; }
  float baseValue() const { return mBaseValue; }
  // The base value, then each unit in order: plus adds, multiply multiplies,
  // any other algorithm is skipped; held to the attribute's range.
  float value() const;

  // Inserts after every unit of equal or lower priority; ignored unless the
  // unit belongs here.
  void Add(const AttributeUnitPtr& unit);
  // Removes the first unit equal to it; ignored unless it belongs here.
  void Remove(const AttributeUnitPtr& unit);
  // Marks the cached value stale.
  void Dirty() { mIsDirty = true; }
  // Removes every unit.
  void Clear();
  // The unit's type is the slot's and its tag is one of the slot's tags.
  bool IsBelong2Me(const AttributeUnit* unit) const;

  // The row's description text with the value as "0.##".
  std::string description() const;
  // The description with the short number text of the value truncated.
  std::string descriptionKM() const;
  // The description, then the base and the bonus, the bonus in bold green.
  std::string details() const;

 private:
  RowRef<AttributeUnitTemplate> mTemplate;
  std::vector<AttributeUnitPtr> mAttributeUnits;
  float mBaseValue = 0;
  mutable float mValue = 0;
  mutable bool mIsDirty = true;
  AttributeType mAttributeType = AttributeType::None;
  std::set<std::string, std::less<>> mAttributeTags;
};
