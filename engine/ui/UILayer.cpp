/*
 * Connects the UI layer to an engine: it supplies the factory for rect transforms, hands template
 * building a function that applies rect fields, and installs Input, EventSystem and
 * CanvasUpdateRegistry in that order.
 */
#include "engine/ui/UILayer.h"

#include "engine/assets/TemplateBuilder.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/ui/CanvasUpdateRegistry.h"
#include "engine/ui/EventSystem.h"
#include "engine/ui/Input.h"
#include "engine/ui/RectTransform.h"

namespace engine {
namespace {

// Fields the template leaves out keep the transform's current values; an object without a rect
// transform is left alone.
void PlaceRect(const TemplateNode& node, GameObject* object) {
  RectTransform* rt = object->rectTransform();
  if (!rt) return;
  if (node.anchorMin) rt->SetAnchorMin(*node.anchorMin);
  if (node.anchorMax) rt->SetAnchorMax(*node.anchorMax);
  if (node.pivot) rt->SetPivot(*node.pivot);
  if (node.anchoredPosition) rt->SetAnchoredPosition(*node.anchoredPosition);
  if (node.sizeDelta) rt->SetSizeDelta(*node.sizeDelta);
}

}  // namespace

void InstallUI(Engine& engine) {
  engine.SetRectTransformMaker([] { return std::make_unique<RectTransform>(); });
  SetTemplateRectPlacer(PlaceRect);
  engine.Install<Input>();
  engine.Install<EventSystem>();
  engine.Install<CanvasUpdateRegistry>();
}

}  // namespace engine
