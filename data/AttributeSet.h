#pragma once
// The attributes of one weapon (or of the common state): at most one slot
// per attribute type, in the order they were built. A set built by
// InitSlots is registered with the attribute notifier, so the global
// (talent) units reach it, until Release, its next InitSlots or its end.
#include <memory>
#include <string>
#include <vector>

#include "data/AttributeSlot.h"

class AttributeSet {
 public:
  AttributeSet() = default;
  ~AttributeSet();
  AttributeSet(const AttributeSet&) = delete;
  AttributeSet& operator=(const AttributeSet&) = delete;

  // One slot per template, its base the matching item of the "," separated
  // values; then the set registers again (taking every global unit). Items
  // beyond the templates are ignored. A missing or non-numeric item, a
  // template naming no row, or a second template of one type is a data
  // error: it is logged and that slot left out.
  void InitSlots(const std::vector<RowRef<AttributeUnitTemplate>>& templates, const std::string& values);

  // The slot of that type; none when the set has none.
  AttributeSlot* Item(AttributeType type);
  const AttributeSlot* Item(AttributeType type) const;
  AttributeSlot* operator[](AttributeType type) { return Item(type); }
  // The slots in the order they were built.
  const std::vector<std::unique_ptr<AttributeSlot>>& attributeSlots() const { return mAttributeSlots; }

  // To or from the slot of the unit's type, if the set has one.
  void Add(const AttributeUnitPtr& unit);
  void Remove(const AttributeUnitPtr& unit);
  // Unregisters from the notifier; the slots keep the units they hold.
  void Release();

 private:
  std::vector<std::unique_ptr<AttributeSlot>> mAttributeSlots;
};
