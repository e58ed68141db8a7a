#include "data/AttributeSet.h"

#include "data/AttributeNotifier.h"
#include "data/TableText.h"
#include "data/TableValue.h"
#include "engine/core/Log.h"

AttributeSet::~AttributeSet() {
  // Quietly: a set may end after the notifier (at the end of the process).
  if (AttributeNotifier* notifier = AttributeNotifier::existing()) notifier->UnregistAttributeSet(this);
}

void AttributeSet::InitSlots(const std::vector<RowRef<AttributeUnitTemplate>>& templates, const std::string& values) {
  mAttributeSlots.clear();
  const std::vector<std::string_view> items = TableText::ListItems(values);
  for (size_t i = 0; i < templates.size(); ++i) {
    const RowRef<AttributeUnitTemplate>& slotTemplate = templates[i];
    if (!slotTemplate) {
      engine::Log::Error("attribute slot {} names no attribute row; the slot is left out", i);
      continue;
    }
    const std::optional<float> base = i < items.size() ? TableValue::ParseFloat(items[i]) : std::nullopt;
    if (!base) {
      engine::Log::Error("attribute slot '{}' has no numeric value in \"{}\"; the slot is left out", slotTemplate->key,
                         values);
      continue;
    }
    if (Item(slotTemplate->type)) {
      engine::Log::Error("attribute slot '{}' repeats the type {}; the slot is left out", slotTemplate->key,
                         EnumName(slotTemplate->type));
      continue;
    }
    mAttributeSlots.push_back(std::make_unique<AttributeSlot>(AttributeUnit(slotTemplate, *base)));
  }
  AttributeNotifier& notifier = AttributeNotifier::instance();
  notifier.UnregistAttributeSet(this);
  notifier.RegistAttributeSet(this);
}

AttributeSlot* AttributeSet::Item(AttributeType type) {
  return const_cast<AttributeSlot*>(static_cast<const AttributeSet*>(this)->Item(type));
}

const AttributeSlot* AttributeSet::Item(AttributeType type) const {
  for (const auto& slot : mAttributeSlots)
    if (slot->template_()->type == type) return slot.get();
  return nullptr;
}

void AttributeSet::Add(const AttributeUnitPtr& unit) {
  if (!unit || !unit->template_) return;
  if (AttributeSlot* slot = Item(unit->template_->type)) slot->Add(unit);
}

void AttributeSet::Remove(const AttributeUnitPtr& unit) {
  if (!unit || !unit->template_) return;
  if (AttributeSlot* slot = Item(unit->template_->type)) slot->Remove(unit);
}

void AttributeSet::Release() {
  if (AttributeNotifier* notifier = AttributeNotifier::existing()) notifier->UnregistAttributeSet(this);
}
