#pragma once
// The skill frame on the screen: the special skill shows it while it runs
// and takes as targets the monsters whose projection lies inside it.
#include <vector>

#include "data/tables/SkillTemplate.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/Image.h"
#include "shell/ChildAccessors.h"

class Entity;

class GameSceneSkillSightRange : public engine::Behaviour {
  CC_ROOT(GameSceneSkillSightRange)
  CC_NODE(frame)
  CC_ENGINE_COMPONENT(frame, Image)

 public:
  // A copy of "UI/Prefabs/GameSceneSkillSightRange" under parent, first
  // among its siblings so every other widget covers it; none when the
  // template is missing.
  static GameSceneSkillSightRange* Create(engine::Transform* parent);

  const SkillTemplate::Ptr& template_() const { return mTemplate; }
  // Sizes and shapes the frame.
  void SetTemplate(const SkillTemplate::Ptr& value);

  // The frame fades in while the skill runs and out when it ends.
  void Show();
  void Hide();
  // Where the line of sight through a frame point first meets anything but
  // the player's side, or 1000 units along it.
  engine::Vector3 Raycast(engine::Vector2 sightLocalPos) const;
  // The live monsters in front of the camera whose projection lies inside
  // the frame, in the order of the entity list. point is the frame centre's
  // ray point when there is none, else zero.
  std::vector<Entity*> GetTargets(engine::Vector3& point) const;

  void Awake() override;

  SkillTemplate::Ptr mTemplate;
  engine::Ref<engine::Transform> mMainCameraTrans;
  engine::Ref<engine::Camera> mCanvasWorldCamera;
  engine::Ref<engine::Camera> mMainCamera;

 private:
  // None on an object without the frame: the widget then shows nothing.
  engine::Image* FrameImage();
  bool Contains(engine::Vector2 local) const;
};
