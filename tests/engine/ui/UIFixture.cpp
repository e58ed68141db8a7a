/*
 * Builds screen UI for tests: a canvas object gets its sorting order and raycaster, elements are
 * then parented under it and placed by centre and size, and an object's rect centre is read back
 * as a screen point that input can be aimed at.
 */
#include "UIFixture.h"

#include "engine/ui/Canvas.h"
#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"

namespace engine {

Canvas* UIFixture::MakeCanvas(const std::string& name, int sortingOrder) {
  GameObject* object = GameObject::CreateUI(name);
  auto* canvas = object->AddComponent<Canvas>();
  canvas->SetSortingOrder(sortingOrder);
  object->AddComponent<GraphicRaycaster>();
  return canvas;
}

GameObject* UIFixture::MakeUI(const std::string& name, GameObject* parent, Vector2 centre, Vector2 size) {
  GameObject* object = GameObject::CreateUI(name);
  RectTransform* rt = object->rectTransform();
  // Parenting comes first, so the position and size set next are relative to this parent.
  rt->SetParent(parent->transform(), false);
  rt->SetAnchoredPosition(centre);
  rt->SetSizeDelta(size);
  return object;
}

Image* UIFixture::AddImage(GameObject* object) { return object->AddComponent<Image>(); }

Vector2 UIFixture::CentreOf(const GameObject* object) {
  return RectTransformUtility::ScreenCenter(object->rectTransform());
}

}  // namespace engine
