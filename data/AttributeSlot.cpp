/*
 * Computes one attribute's final value from its base and an ordered list of modifier units, and
 * turns it into display text. Add and Remove filter units through IsBelong2Me and mark the cache
 * stale; value() recomputes on the next read, and the text methods go through it.
 */
#include "data/AttributeSlot.h"

#include <algorithm>

#include "data/GameManager.h"
#include "data/GameNumbers.h"
#include "data/TableText.h"
#include "data/tables/StringTemplate.h"

namespace {

std::string DescriptionKey(const RowRef<AttributeUnitTemplate>& row) {
  return row && row->description ? row->description->key : std::string();
}

}  // namespace

AttributeSlot::AttributeSlot(const AttributeUnit& unit) : mTemplate(unit.template_), mBaseValue(unit.value) {
  if (!mTemplate) return;
  mAttributeType = mTemplate->type;
  for (std::string_view tag : TableText::ListItems(mTemplate->tag)) mAttributeTags.emplace(tag);
}

float AttributeSlot::value() const {
  // A unit whose value is changed in place does not mark the slot stale; Dirty must be called for
  // the change to show.
  if (!mIsDirty) return mValue;
  float result = mBaseValue;
  for (const AttributeUnitPtr& unit : mAttributeUnits) {
    // Order matters: base 10 with plus 5 before multiply 2 gives 30, the other way round 25,
    // before the range is applied.
    if (unit->template_->algorithm == AlgorithmType::plus)
      result += unit->value;
    else if (unit->template_->algorithm == AlgorithmType::multiply)
      result *= unit->value;
  }
  // Modifiers, each sound alone, may still combine past the attribute's sense.
  if (mTemplate) result = AttributeRange(mAttributeType).Hold(result).value;
  mValue = result;
  mIsDirty = false;
  return mValue;
}

void AttributeSlot::Add(const AttributeUnitPtr& unit) {
  // This also turns away null units and units without a row, so the loops over mAttributeUnits can
  // dereference both unchecked.
  if (!IsBelong2Me(unit.get())) return;
  const int32_t priority = unit->template_->priority;
  // Adding priority 2 to 1, 2, 3 stops at the 3 and gives 1, 2, new 2, 3; with nothing higher the
  // unit goes last.
  const auto after = std::find_if(mAttributeUnits.begin(), mAttributeUnits.end(),
                                  [priority](const AttributeUnitPtr& u) { return u->template_->priority > priority; });
  mAttributeUnits.insert(after, unit);
  mIsDirty = true;
}

void AttributeSlot::Remove(const AttributeUnitPtr& unit) {
  if (!IsBelong2Me(unit.get())) return;
  const auto found = std::find_if(mAttributeUnits.begin(), mAttributeUnits.end(),
                                  [&unit](const AttributeUnitPtr& u) { return *u == *unit; });
  if (found != mAttributeUnits.end()) mAttributeUnits.erase(found);
  mIsDirty = true;
}

void AttributeSlot::Clear() {
  mAttributeUnits.clear();
  mIsDirty = true;
}

bool AttributeSlot::IsBelong2Me(const AttributeUnit* unit) const {
  if (!unit || !unit->template_) return false;
  // The slot's tag was split into a list but the unit's is compared whole: a slot tagged "a,b"
  // takes a unit tagged "a", not one tagged "a,b".
  return unit->template_->type == mAttributeType && mAttributeTags.contains(unit->template_->tag);
}

std::string AttributeSlot::description() const {
  return GameManager::GetText(DescriptionKey(mTemplate), GameNumbers::TwoDecimals(value()));
}

std::string AttributeSlot::descriptionKM() const {
  // The fraction is dropped before shortening, so 1500.9 becomes 1500 and shows as "1.5K".
  return GameManager::GetText(DescriptionKey(mTemplate), GameManager::KM(GameNumbers::TruncateToInt(value())));
}

std::string AttributeSlot::details() const {
  const float current = value();
  // The bonus is the final value less the base, after the range is applied: base 10 and value 30
  // show as 10+20.
  return description() + engine::Format(" ({0}+<b><color=#00AF00FF>{1}</color></b>)",
                                        GameNumbers::TwoDecimals(mBaseValue),
                                        GameNumbers::TwoDecimals(current - mBaseValue));
}
