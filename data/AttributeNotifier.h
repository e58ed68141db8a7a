#pragma once
// The process-wide list of global attribute units (talent bonuses) and of
// the registered attribute sets: a unit added or removed here reaches every
// registered set at once, and a set registered later takes every unit.
#include <vector>

#include "data/AttributeUnit.h"
#include "engine/core/Event.h"

class AttributeSet;

class AttributeNotifier {
 public:
  // The singleton, made on first use.
  static AttributeNotifier& instance();
  // The singleton when it exists; none otherwise.
  static AttributeNotifier* existing();

  // Appends the unit, adds it to every registered set, then raises onAttributeChanged.
  void AddAttributeUnit(const AttributeUnitPtr& unit);
  // Removes that very unit, removes it from every registered set, then raises onAttributeChanged.
  void RemoveAttributeUnit(const AttributeUnitPtr& unit);
  // Appends the set and adds every global unit to it, in order of arrival; no event.
  void RegistAttributeSet(AttributeSet* set);
  void UnregistAttributeSet(AttributeSet* set);

  const std::vector<AttributeUnitPtr>& attributeUnits() const { return mAttributeUnits; }

  static engine::Event<> onAttributeChanged;

 private:
  std::vector<AttributeUnitPtr> mAttributeUnits;
  std::vector<AttributeSet*> mAttributeSets;
};
