#include "engine/ui/LayoutElement.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/ui/LayoutRebuilder.h"

namespace engine {

ENGINE_REGISTER_CLASS(LayoutElement, Behaviour) {
  c.Property("ignoreLayout", &LayoutElement::ignoreLayout, &LayoutElement::SetIgnoreLayout);
  c.Property("minWidth", &LayoutElement::minWidth, &LayoutElement::SetMinWidth);
  c.Property("minHeight", &LayoutElement::minHeight, &LayoutElement::SetMinHeight);
  c.Property("preferredWidth", &LayoutElement::preferredWidth, &LayoutElement::SetPreferredWidth);
  c.Property("preferredHeight", &LayoutElement::preferredHeight, &LayoutElement::SetPreferredHeight);
  c.Property("flexibleWidth", &LayoutElement::flexibleWidth, &LayoutElement::SetFlexibleWidth);
  c.Property("flexibleHeight", &LayoutElement::flexibleHeight, &LayoutElement::SetFlexibleHeight);
  c.Property("layoutPriority", &LayoutElement::layoutPriority, &LayoutElement::SetLayoutPriority);
}

void LayoutElement::Changed() { LayoutRebuilder::SetDirty(gameObject()->rectTransform()); }

}  // namespace engine
