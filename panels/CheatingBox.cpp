/*
 * Builds a developer panel under the root canvas and wires its buttons to grants, level jumps and
 * debug overlays. Create instantiates the prefab and adds this component, and Awake connects the
 * buttons only when every widget is there. Level jumps change the level manager and the panel's
 * text at once, but the scene is reloaded only when the panel is closed, with needReloadScene
 * carrying that decision from the jump to the close.
 */
#include "panels/CheatingBox.h"

#include <iterator>
#include <string>
#include <utility>

#include "data/GameManager.h"
#include "data/LevelManager.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Device.h"
#include "engine/ui/Canvas.h"
#include "panels/CheatingNodeDebugger.h"
#include "shell/DevicePerformanceUtil.h"
#include "shell/GameApplication.h"
#include "shell/LoadingScene.h"
#include "shell/TovUtils.h"

namespace {
// Grants made here are reported with this reason like any other.
constexpr const char* kReason = "cheating";
}  // namespace

void CheatingBox::Create() {
  engine::Canvas* canvas = TovUtils::RootCanvas();
  if (!canvas) {
    engine::Log::Warning("developer panel not shown: the scene has no root canvas");
    return;
  }
  if (engine::GameObject* object = TovUtils::Instantiate("UI/Prefabs/CheatingBox", canvas->transform()))
    object->AddComponent<CheatingBox>();
}

void CheatingBox::Awake() {
  // All or nothing: one missing widget leaves every button unwired, so the code below can use the
  // widgets without testing each again.
  if (!ccclose() || !ccaddcoin100() || !ccaddcoin10000() || !ccaddgem100() || !ccaddgem10000() || !ccnextLevel() ||
      !ccpreLevel() || !ccshowaddebugger() || !ccshowFrame() || !ccshowNodeDebugger() || !cclevel()) {
    engine::Log::Warning("developer panel '{}' lacks a button or its level text", name());
    return;
  }
  // Wired apart from the table because its button comes from a different accessor than the plain
  // engine::Button entries.
  ccclose_CustomButton()->onClick.Add(this, [this] { OnClickClose(); });
  const std::pair<engine::Button*, void (CheatingBox::*)()> tools[] = {
      {ccaddcoin100_Button(), &CheatingBox::OnClickAddCoin100},
      {ccaddcoin10000_Button(), &CheatingBox::OnClickAddCoin10000},
      {ccaddgem100_Button(), &CheatingBox::OnClickAddGem100},
      {ccaddgem10000_Button(), &CheatingBox::OnClickAddGem10000},
      {ccnextLevel_Button(), &CheatingBox::OnClickNextLevel},
      {ccpreLevel_Button(), &CheatingBox::OnClickPreLevel},
      {ccshowaddebugger_Button(), &CheatingBox::OnClickShowAdDebugger},
      {ccshowFrame_Button(), &CheatingBox::OnClickShowFrame},
      {ccshowNodeDebugger_Button(), &CheatingBox::OnClickShowNodeDebugger},
  };
  // The member pointer is copied into the closure, since the table is a local that ends with
  // Awake.
  for (const auto& [button, handler] : tools) button->onClick.Add(this, [this, handler = handler] { (this->*handler)(); });
  RefreshLevel();
}

void CheatingBox::OnClickAddCoin100() { GameManager::AddCoin(100, kReason); }
void CheatingBox::OnClickAddCoin10000() { GameManager::AddCoin(10000, kReason); }
void CheatingBox::OnClickAddGem100() { GameManager::AddGem(100, kReason); }
void CheatingBox::OnClickAddGem10000() { GameManager::AddGem(10000, kReason); }

void CheatingBox::OnClickNextLevel() {
  // Only marks the reload, so several jumps in a row cost one scene load on closing.
  needReloadScene = true;
  LevelManager::instance().CompleteGame();
  RefreshLevel();
}

void CheatingBox::OnClickPreLevel() {
  needReloadScene = true;
  LevelManager::instance().JumpToPreLevel();
  RefreshLevel();
}

void CheatingBox::OnClickShowAdDebugger() { GameApplication::Instance()->ShowAdDebugger(); }

void CheatingBox::OnClickShowFrame() {
  // The overlay's name is the toggle's only memory: found means remove, not found means create.
  // The new overlay must therefore get that same name, and it hangs on the canvas rather than on
  // this panel, so closing the panel leaves it up.
  if (engine::GameObject* overlay = engine::GameObject::Find(kFrameOverlayName)) {
    engine::Destroy(overlay);
    return;
  }
  engine::Canvas* canvas = TovUtils::RootCanvas();
  if (!canvas) return;
  if (engine::GameObject* overlay = TovUtils::Instantiate("UI/Prefabs/FPS", canvas->transform()))
    overlay->SetName(kFrameOverlayName);
}

void CheatingBox::OnClickShowNodeDebugger() { CheatingNodeDebugger::Create(); }

void CheatingBox::OnClickClose() {
  // After a level jump the panel goes with the old scene.
  if (needReloadScene)
    LoadingScene::GotoScene("GameScene", "LoadingScene");
  else
    engine::Destroy(gameObject());
}

// Rewrites the whole text after each jump, although only the first line depends on the level. The
// index counts from zero and is shown from one, so index 4 reads as level 5.
void CheatingBox::RefreshLevel() {
  const engine::DeviceInfo& device = engine::Device::Info();
  const std::string tier(engine::EnumNames<DevicePerformanceLevel>().NameOf(DevicePerformanceUtil::GetDevicePerformanceLevel()));
  const std::string lines[] = {
      engine::Format("第{0}关", LevelManager::instance().levelIndex() + 1),
      "",
      tier,
      "ProcessorCount",
      std::to_string(device.processorCount),
      "ProcessorFrequency",
      std::to_string(device.processorFrequency),
      "GraphicsMemorySize",
      std::to_string(device.graphicsMemorySize),
      "SystemMemorySize",
      std::to_string(device.systemMemorySize),
  };
  // Starting from the first line keeps a newline off the front; the empty second entry becomes a
  // blank line under the level.
  std::string text = lines[0];
  for (size_t i = 1; i < std::size(lines); ++i) text += "\n" + lines[i];
  cclevel_Text()->SetText(text);
}

ENGINE_REGISTER_CLASS(CheatingBox, engine::Behaviour) {}
