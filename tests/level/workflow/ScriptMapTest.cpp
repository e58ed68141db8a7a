/*
 * Turns JSON map text into live objects for the workflow tests: BuildMap comes first and keeps the
 * result in map_, and PlayFirstStage then starts the runtime's main trigger. Path lookups search
 * the latest map only.
 */
#include "tests/level/workflow/ScriptMapTest.h"

#include <gtest/gtest.h>

#include "level/workflow/Trigger.h"
#include "shell/SampleSound2D.h"
#include "shell/Sound2D.h"
#include "data/Sound2DKey2AudioProxy.h"

namespace workflowtest {

void ScriptMapTest::SetUp() {
  PanelFixture::SetUp();
  engine::GameObject::Create("GameApplication")->AddComponent<Sound2D>();
  SampleSound2D::OnKey2Audio = &Sound2DKey2AudioProxy::OnKey2Audio;
  SampleSound2D::OnKey2AudioNoParam = &Sound2DKey2AudioProxy::OnKey2AudioNoParam;
}

engine::GameObject* ScriptMapTest::BuildMap(std::string_view json) {
  const auto parsed = engine::Template::Parse("Maps/test", json);
  EXPECT_NE(parsed, nullptr);
  // EXPECT rather than ASSERT above, since ASSERT returns without a value and cannot stand in a
  // function with a result; this return keeps a null template from being dereferenced.
  if (!parsed) return nullptr;
  map_ = engine::Instantiate(*parsed);
  Frames(1);
  return map_;
}

void ScriptMapTest::PlayFirstStage() { BehaviorWorkflow::Runtime::instance()->mainTrigger()->Play(); }

engine::GameObject* ScriptMapTest::Object(const std::string& path) const {
  engine::Transform* t = map_ ? map_->transform()->Find(path) : nullptr;
  EXPECT_NE(t, nullptr) << path;
  return t ? t->gameObject() : nullptr;
}

std::string ScriptMapTest::ErrorLines() const {
  std::string text;
  for (const engine::LogLine& line : log_->lines())
    if (line.level == engine::LogLevel::Error) text += line.text + "\n";
  return text;
}

}  // namespace workflowtest
