#include "UIKitFixture.h"

#include "engine/ui/GraphicRaycaster.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/RectTransformUtility.h"
#include "shell/SampleSound2D.h"
#include "shell/Sound2D.h"
#include "shell/Sound2DKey2AudioProxy.h"

void UIKitFixture::SetUp() {
  EngineTest::SetUp();
  engine::GameObject::Create("GameApplication")->AddComponent<Sound2D>();
  SampleSound2D::OnKey2Audio = &Sound2DKey2AudioProxy::OnKey2Audio;
  SampleSound2D::OnKey2AudioNoParam = &Sound2DKey2AudioProxy::OnKey2AudioNoParam;
  canvas_ = engine::GameObject::CreateUI("Canvas");
  canvas_->AddComponent<engine::Canvas>();
  canvas_->AddComponent<engine::GraphicRaycaster>();
  Frames(1);
}

engine::GameObject* UIKitFixture::MakeUI(const std::string& name, engine::GameObject* parent, engine::Vector2 centre,
                                         engine::Vector2 size) {
  engine::GameObject* object = engine::GameObject::CreateUI(name);
  engine::RectTransform* rt = object->rectTransform();
  rt->SetParent((parent ? parent : canvas_.Get())->transform(), false);
  rt->SetAnchoredPosition(centre);
  rt->SetSizeDelta(size);
  return object;
}

engine::Image* UIKitFixture::MakeImage(const std::string& name, engine::GameObject* parent, engine::Vector2 centre,
                                       engine::Vector2 size) {
  return MakeUI(name, parent, centre, size)->AddComponent<engine::Image>();
}

engine::Vector2 UIKitFixture::CentreOf(const engine::GameObject* object) {
  return engine::RectTransformUtility::ScreenCenter(object->rectTransform());
}
