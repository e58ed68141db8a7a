#pragma once
// The attributes of one weapon (or of the common state): at most one slot
// per attribute type, in the order they were built. A set that InitSlots
// builds whole is registered with the attribute notifier, so the global
// (talent) units reach it, until Release, its next InitSlots or its end.
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "data/AttributeSlot.h"

class AttributeSet {
 public:
  AttributeSet() = default;
  ~AttributeSet();
  AttributeSet(const AttributeSet&) = delete;
  AttributeSet& operator=(const AttributeSet&) = delete;

  // One slot per template, its base the matching item of the "," separated
  // values held to its attribute's range; then the set registers again
  // (taking every global unit). Items beyond the templates are ignored. An
  // item outside the range reads as the nearest bound, a missing or
  // non-numeric one as the range's fallback, each warned of once, naming
  // `where` the values were read (table, row and column) and the item. A
  // template naming no row, or a second template of one type, is a data
  // error: it is logged and building stops there, keeping the slots made
  // before it, and the set is left unregistered.
  void InitSlots(const std::vector<RowRef<AttributeUnitTemplate>>& templates, const std::string& values,
                 std::string_view where);
  // One slot per unit, the unit's value as its base; then, and on errors,
  // as above (a unit that is none is an error).
  void InitSlots(const AttributeUnitPtr& unit);
  void InitSlots(const std::vector<AttributeUnitPtr>& units);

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
  // Adds the slot of unit; false, logged, when the unit has no row or its
  // type already has a slot.
  bool AddSlot(const AttributeUnit& unit);
  // Takes the set off the notifier's list and on again, with every global unit.
  void Register();
  // The base of a slot of that type, read from the values' item `index`.
  static float HeldBase(AttributeType type, std::optional<std::string_view> item, std::string_view where,
                        size_t index);

  std::vector<std::unique_ptr<AttributeSlot>> mAttributeSlots;
  static std::set<std::string, std::less<>> sWarned;  // "where item N" of each value warned of
  static const bool kResetRegistered;
};
