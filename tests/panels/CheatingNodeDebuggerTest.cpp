// The node debugger as a tester uses it: a typed name switches off the
// first active object of that name in the loaded scenes, one more with each
// tap, and never an object that survives scene loads.
#include <gtest/gtest.h>

#include "PanelFixture.h"
#include "engine/core/GameObject.h"
#include "engine/ui/InputField.h"
#include "panels/CheatingNodeDebugger.h"

namespace {

class NodeDebugger : public PanelFixture {
 protected:
  CheatingNodeDebugger* Open() {
    CheatingNodeDebugger::Create();
    return canvas_->GetComponentInChildren<CheatingNodeDebugger>();
  }
  void HideByName(CheatingNodeDebugger* tool, const std::string& name) {
    tool->ccInputField_InputField()->SetText(name);
    Tap(tool->cchide());
  }
};

TEST_F(NodeDebugger, EachTapSwitchesOffTheNextActiveObjectOfTheTypedNameInTheScene) {
  engine::GameObject* survivor = engine::GameObject::Create("prop");
  engine::DontDestroyOnLoad(survivor);
  engine::GameObject* hiddenParent = engine::GameObject::Create("hidden");
  engine::GameObject::Create("prop")->transform()->SetParent(hiddenParent->transform(), false);
  hiddenParent->SetActive(false);
  engine::GameObject* first = engine::GameObject::Create("prop");
  engine::GameObject* second = engine::GameObject::Create("prop");
  CheatingNodeDebugger* tool = Open();
  ASSERT_TRUE(tool);
  EXPECT_EQ(tool->ccPlaceholder_Text()->text(), GameManager::GetText("@21008"));

  HideByName(tool, " prop");  // taken as typed
  HideByName(tool, "nothing");
  EXPECT_TRUE(first->activeSelf());

  HideByName(tool, "prop");
  EXPECT_FALSE(first->activeSelf());
  EXPECT_TRUE(second->activeSelf());
  HideByName(tool, "prop");
  EXPECT_FALSE(second->activeSelf());
  HideByName(tool, "prop");
  EXPECT_TRUE(survivor->activeSelf()) << "objects that outlive the scene are not the scene's";
  EXPECT_EQ(Errors(), 0);
}

}  // namespace
