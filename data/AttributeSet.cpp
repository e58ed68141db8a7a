/*
 * Builds an attribute set slot by slot, from table rows with a text of base values or from ready
 * units, and keeps it linked to the notifier that spreads global units. Both ways clear the old
 * slots, pass entries through AddSlot, and end in Register on success or Release at the first bad
 * entry, so a finished build leaves only a whole set listed. Units then arrive through Add and
 * Remove, which pick the slot by type; the slot itself judges the tag.
 */
#include "data/AttributeSet.h"

#include "data/AttributeNotifier.h"
#include "data/TableText.h"
#include "data/TableValue.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"

std::set<std::string, std::less<>> AttributeSet::sWarned;
const bool AttributeSet::kResetRegistered = engine::Engine::AddProcessReset([] { sWarned.clear(); });

AttributeSet::~AttributeSet() {
  // Quietly: a set may end after the notifier (at the end of the process).
  if (AttributeNotifier* notifier = AttributeNotifier::existing()) notifier->UnregistAttributeSet(this);
}

void AttributeSet::InitSlots(const std::vector<RowRef<AttributeUnitTemplate>>& templates, const std::string& values,
                             std::string_view where) {
  mAttributeSlots.clear();
  const std::vector<std::string_view> items = TableText::ListItems(values);
  for (size_t i = 0; i < templates.size(); ++i) {
    const RowRef<AttributeUnitTemplate>& slotTemplate = templates[i];
    // With three templates and the values "5,2", i = 2 finds no item, and HeldBase gives the third
    // slot its range's fallback.
    const std::optional<std::string_view> item = i < items.size() ? std::optional(items[i]) : std::nullopt;
    // Without a row there is no type to take a range from; the 0 only fills the argument, since
    // AddSlot refuses the entry next.
    const float base = slotTemplate ? HeldBase(slotTemplate->type, item, where, i) : 0;
    if (!AddSlot(AttributeUnit(slotTemplate, base))) return;
  }
  Register();
}

float AttributeSet::HeldBase(AttributeType type, std::optional<std::string_view> item, std::string_view where,
                             size_t index) {
  const auto held = AttributeRange(type).Hold(item ? TableValue::ParseNumber(*item) : std::nullopt);
  // Sets are built again at each level and on each shop screen: one warning a value.
  if (!held.problem.empty() && sWarned.emplace(fmt::format("{} item {}", where, index + 1)).second)
    engine::Log::Warning("{} item {} ({}): '{}' {}", where, index + 1, EnumName(type), item.value_or(""),
                         held.problem);
  return held.value;
}

void AttributeSet::InitSlots(const AttributeUnitPtr& unit) { InitSlots(std::vector<AttributeUnitPtr>{unit}); }

void AttributeSet::InitSlots(const std::vector<AttributeUnitPtr>& units) {
  mAttributeSlots.clear();
  for (const AttributeUnitPtr& unit : units) {
    // A null unit is passed on as one without a row, so AddSlot logs it and ends the build.
    if (!AddSlot(unit ? *unit : AttributeUnit(nullptr, 0))) return;
  }
  Register();
}

bool AttributeSet::AddSlot(const AttributeUnit& unit) {
  const RowRef<AttributeUnitTemplate>& slotTemplate = unit.template_;
  if (!slotTemplate) {
    // Earlier entries made one slot apiece, so the slot count is also the zero-based position of
    // the bad entry.
    engine::Log::Error("attribute slot {} names no attribute row; the set is not built further",
                       mAttributeSlots.size());
  } else if (Item(slotTemplate->type)) {
    engine::Log::Error("attribute slot '{}' repeats the type {}; the set is not built further", slotTemplate->key,
                       EnumName(slotTemplate->type));
  } else {
    mAttributeSlots.push_back(std::make_unique<AttributeSlot>(unit));
    return true;
  }
  // A registered set holds every global unit, which a half-built set does not.
  Release();
  return false;
}

void AttributeSet::Register() {
  AttributeNotifier& notifier = AttributeNotifier::instance();
  // Taken off first, so a set built twice is listed once and its new slots get the global units a
  // single time.
  notifier.UnregistAttributeSet(this);
  notifier.RegistAttributeSet(this);
}

AttributeSlot* AttributeSet::Item(AttributeType type) {
  return const_cast<AttributeSlot*>(static_cast<const AttributeSet*>(this)->Item(type));
}

// The row is read unchecked because AddSlot admits no unit without one.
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

// A global unit removed after this stays in the slots, since the notifier no longer reaches the
// set.
void AttributeSet::Release() {
  if (AttributeNotifier* notifier = AttributeNotifier::existing()) notifier->UnregistAttributeSet(this);
}
