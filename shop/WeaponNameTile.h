#pragma once
// A weapon's name, its level against the cap of its break-through stage (or
// the max-level label) and its property badge. It follows level-ups of the
// weapon it shows by itself; any number of changes in a frame cost one
// redraw, at its next per-frame step.
#include "data/ShopData.h"
#include "engine/core/Behaviour.h"
#include "engine/core/Transform.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "shell/ChildAccessors.h"

class WeaponNameTile final : public engine::Behaviour {
  CC_NODE(name)
  CC_ENGINE_COMPONENT(name, Text)
  CC_NODE(level)
  CC_ENGINE_COMPONENT(level, Text)
  CC_NODE(tag)
  CC_NODE(tagbg)
  CC_ENGINE_COMPONENT(tagbg, Image)
  CC_NODE(tagIcon)
  CC_ENGINE_COMPONENT(tagIcon, Image)
  CC_NODE(tagName)
  CC_ENGINE_COMPONENT(tagName, Text)

 public:
  // Shows the max-level label whatever the level: a trial plays the weapon
  // at its last level. Read at the next redraw.
  bool forceMaxLevel = false;

  // None when the template is missing.
  static WeaponNameTile* Create(engine::Transform* parent);

  // The weapon lives in its shop manager, which outlives every screen. None
  // lets go of the weapon shown and leaves the tile as it is.
  void SetShopData(ShopData* data);
  ShopData* shopData() const { return mData; }
  void OnUpgraded(ShopData* data);

  void Update() override;
  void OnDestroy() override;

 private:
  void Redraw();
  void ShowProperty();
  void Unsubscribe();

  ShopData* mData = nullptr;
  bool mIsDirty = false;
};
