/*
 * Registers the sizes, weights and priority an object can ask of its layout, with their ranges;
 * the setters store a value and call Changed, which queues the layouts that depend on it.
 */
#include "engine/ui/LayoutElement.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {
namespace {

// Any negative size or weight leaves it to the other elements, as -1 does.
constexpr ValueRange<float> kLength{-1, 10000, -1};  // UI units: some screens
// Flexible sizes are shares of leftover space, not lengths, so they have their own upper bound.
constexpr ValueRange<float> kWeight{-1, 1000, -1};

}  // namespace

ENGINE_REGISTER_CLASS(LayoutElement, Behaviour) {
  c.Property("ignoreLayout", &LayoutElement::ignoreLayout, &LayoutElement::SetIgnoreLayout);
  c.Property("minWidth", &LayoutElement::minWidth, &LayoutElement::SetMinWidth, kLength);
  c.Property("minHeight", &LayoutElement::minHeight, &LayoutElement::SetMinHeight, kLength);
  c.Property("preferredWidth", &LayoutElement::preferredWidth, &LayoutElement::SetPreferredWidth, kLength);
  c.Property("preferredHeight", &LayoutElement::preferredHeight, &LayoutElement::SetPreferredHeight, kLength);
  c.Property("flexibleWidth", &LayoutElement::flexibleWidth, &LayoutElement::SetFlexibleWidth, kWeight);
  c.Property("flexibleHeight", &LayoutElement::flexibleHeight, &LayoutElement::SetFlexibleHeight, kWeight);
  // The default 1 beats a LayoutGroup's 0 on the same object; at -1 the group's sizes would win.
  c.Property("layoutPriority", &LayoutElement::layoutPriority, &LayoutElement::SetLayoutPriority, {-1000, 1000, 1});
}

// SetDirty ignores a null rect, so an object without a rect transform queues nothing.
void LayoutElement::Changed() { LayoutRebuilder::SetDirty(gameObject()->rectTransform()); }

}  // namespace engine
