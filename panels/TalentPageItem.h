#pragma once
// One cell of the talent page: the talent's frame, icon and level, and the
// mark the page moves over the cells while a draw runs. Taps reach the page
// only for owned talents. Any number of changes in a frame cost one redraw,
// at the cell's next per-frame step.
#include <cstdint>

#include "data/TalentData.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/ChildAccessors.h"
#include "shell/CustomButton.h"

class TalentPageItem final : public engine::Behaviour {
  CC_ROOT(TalentPageItem)
  CC_COMPONENT(TalentPageItem, CustomButton)
  CC_NODE(bg)
  CC_ENGINE_COMPONENT(bg, Image)
  CC_NODE(icon)
  CC_ENGINE_COMPONENT(icon, Image)
  CC_NODE(level)
  CC_ENGINE_COMPONENT(level, Text)
  CC_NODE(selected)

 public:
  // The cell's place on the page, 0 to 7.
  int32_t index = 0;
  engine::Event<TalentPageItem*> onClick;

  // The talent lives in the talent manager, which outlives every page.
  TalentData* data() const { return mData; }
  void SetData(TalentData* value);
  bool isSelected() const { return mIsSelected; }
  void SetIsSelected(bool value);

  void OnGetted(TalentData* talentData);
  void OnUpgraded(TalentData* talentData);
  void OnClick();
  void ResetState();

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

 private:
  void Unsubscribe();
  void PlayUpgradeEffect();

  bool mIsDirty = false;
  TalentData* mData = nullptr;
  bool mIsSelected = false;
};
