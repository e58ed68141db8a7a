/*
 * Loads the template if given a path, builds its tree detached, places it, and only then runs the
 * creation hooks.
 */
#include "engine/assets/Instantiate.h"

#include "engine/assets/Template.h"
#include "engine/assets/TemplateBuilder.h"
#include "engine/core/GameObject.h"
#include "engine/core/Scene.h"

namespace engine {

GameObject* Instantiate(std::string_view templatePath, Transform* parent) {
  const std::shared_ptr<const Template> source = Resources::Load<Template>(templatePath);
  return source ? Instantiate(*source, parent) : nullptr;
}

GameObject* Instantiate(const Template& source, Transform* parent) {
  GameObject* root = BuildTemplate(source);
  if (parent)
    root->transform()->SetParent(parent, false);
  else
    root->MoveRootToScene(SceneManager::GetActiveScene());
  // Placed first, so that hooks already see the tree under its final parent or scene.
  root->RunDeferredCreationHooks();
  return root->alive() ? root : nullptr;
}

}  // namespace engine
