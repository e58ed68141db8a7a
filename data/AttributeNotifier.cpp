/*
 * Spreads shared attribute units over all registered attribute sets. Units and sets are both
 * remembered, so a new unit reaches the existing sets and a new set receives the existing units,
 * whichever comes first.
 */
#include "data/AttributeNotifier.h"

#include <algorithm>

#include "data/AttributeSet.h"
#include "engine/core/Engine.h"

namespace {

// A plain pointer, never destroyed at exit: sets that end with the process
// ask for it from their destructors, in whatever order statics go.
AttributeNotifier* sInstance = nullptr;

const bool kResetRegistered = engine::Engine::AddProcessReset([] {
  delete sInstance;
  sInstance = nullptr;
  AttributeNotifier::onAttributeChanged.Clear();
});

}  // namespace

engine::Event<> AttributeNotifier::onAttributeChanged;

AttributeNotifier& AttributeNotifier::instance() {
  if (!sInstance) sInstance = new AttributeNotifier();
  return *sInstance;
}

// Returns null instead of creating the notifier, so a set destroyed at exit does not bring it back
// to life.
AttributeNotifier* AttributeNotifier::existing() { return sInstance; }

void AttributeNotifier::AddAttributeUnit(const AttributeUnitPtr& unit) {
  mAttributeUnits.push_back(unit);
  for (AttributeSet* set : mAttributeSets) set->Add(unit);
  // Raised after the loop, so listeners find every set already updated.
  onAttributeChanged.Raise();
}

void AttributeNotifier::RemoveAttributeUnit(const AttributeUnitPtr& unit) {
  const auto found = std::find(mAttributeUnits.begin(), mAttributeUnits.end(), unit);
  // Takes out one entry only; a unit added twice stays listed once.
  if (found != mAttributeUnits.end()) mAttributeUnits.erase(found);
  for (AttributeSet* set : mAttributeSets) set->Remove(unit);
  onAttributeChanged.Raise();
}

void AttributeNotifier::RegistAttributeSet(AttributeSet* set) {
  // The pointer is not owned, so a set must unregister before it is destroyed.
  mAttributeSets.push_back(set);
  for (const AttributeUnitPtr& unit : mAttributeUnits) set->Add(unit);
}

void AttributeNotifier::UnregistAttributeSet(AttributeSet* set) {
  std::erase(mAttributeSets, set);
}
