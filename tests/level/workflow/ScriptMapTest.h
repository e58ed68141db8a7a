#pragma once
// Level maps written as data in a test, over the shipped tables and the
// popup layers the level's offers open on: build the map, let its key points
// set up, play the first stage and run frames as the level does.
#include <string>
#include <string_view>

#include "engine/assets/Instantiate.h"
#include "engine/assets/Template.h"
#include "engine/core/GameObject.h"
#include "engine/core/Transform.h"
#include "level/workflow/Node.h"
#include "level/workflow/Runtime.h"
#include "tests/panels/PanelFixture.h"

namespace workflowtest {

class ScriptMapTest : public PanelFixture {
 protected:
  void SetUp() override;

  // Makes the map and runs the frame in which its key points set up.
  engine::GameObject* BuildMap(std::string_view json);
  // Plays the first stage; its nodes first update in the next frame.
  void PlayFirstStage();

  // Runs frames until done() or the seconds are up; false when they ran out.
  template <typename F>
  bool RunUntil(F done, float seconds) {
    for (float t = 0; t < seconds; t += kDt) {
      if (done()) return true;
      Frames(1);
    }
    return done();
  }

  engine::GameObject* Object(const std::string& path) const;
  template <typename T>
  T* On(const std::string& path) const {
    engine::GameObject* o = Object(path);
    return o ? o->GetComponent<T>() : nullptr;
  }
  // The errors logged so far, one a line, for a failure message.
  std::string ErrorLines() const;
  BehaviorWorkflow::State StateOf(const std::string& path) const { return On<BehaviorWorkflow::Node>(path)->state(); }

  engine::GameObject* map_ = nullptr;
};

}  // namespace workflowtest
