#pragma once
// The home screen's bottom page: four tabs (primary, secondary and skill
// weapons, talents) along its lower edge. A weapon tab slides the page up
// over a list of that kind's weapons scrolled to the equipped one; the
// talent tab slides it higher over the talent page. A touch on the dim cover
// behind it closes it, and every change of tab or close puts each kind's
// preview back on its equipped weapon. A host screen makes it and may listen.
#include <functional>
#include <map>

#include "data/ShopData.h"
#include "engine/core/Behaviour.h"
#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/ui/CanvasGroup.h"
#include "engine/ui/Image.h"
#include "engine/ui/RectTransform.h"
#include "shell/ChildAccessors.h"
#include "shell/ScrollRectSwapper.h"
#include "shell/VistaEvent.h"

namespace engine {
class PointerEventData;
}
class GameSceneBottomPageFeatureButton;

class GameSceneBottomPage final : public engine::Behaviour {
  CC_ROOT(GameSceneBottomPage)
  CC_ENGINE_COMPONENT(GameSceneBottomPage, RectTransform)
  CC_NODE(root)
  CC_NODE(eventCover)
  CC_ENGINE_COMPONENT(eventCover, Image)
  CC_COMPONENT(eventCover, VistaEvent)
  CC_NODE(shopPage)
  CC_NODE(ScrollView)
  CC_COMPONENT(ScrollView, ScrollRectSwapper)
  CC_NODE(primaryWeapon)
  CC_NODE(secondWeapon)
  CC_NODE(skillWeapon)
  CC_NODE(talent)

 public:
  enum class Page : int32_t { PrimaryWeapon = 0, SecondWeapon = 1, SkillWeapon = 2, Talent = 3 };

  static constexpr const char* kTemplate = "UI/Prefabs/GameSceneBottomPage";

  // Raised for each kind when the previews are put back, and when a cell
  // previews or equips its weapon.
  std::function<void(ShopData::Type, ShopData*)> onWeaponChanged;
  std::function<void(Page)> onShow;
  std::function<void()> onHide;

  // In tab order, which every walk over the tabs follows.
  std::map<Page, engine::Ref<GameSceneBottomPageFeatureButton>> mFeatureButtons;
  // Made when the talent tab first opens; the talent page may close itself.
  engine::Ref<engine::GameObject> mTalentPage;

  // Under parent; none (logged) without the template.
  static GameSceneBottomPage* Create(engine::Transform* parent);

  // A locked tab only tells its unlock level.
  void Select(Page page);
  void Hide();
  void RevertWeapon();
  engine::GameObject* OnCreateShopItem();
  void OnWeaponChanged(ShopData::Type type, ShopData* weapon);
  void OnClickFeatureButton(GameSceneBottomPageFeatureButton* sender);
  void OnTouchEventCoverBegin(engine::PointerEventData& event);

  void Awake() override;

 private:
  static void SetActive(engine::GameObject* object, bool active);
  bool HasBoundNodes();
  // The cover fades to alpha and catches touches while it is seen.
  void ShowCover(float alpha, bool catchTouches);
  void SlideTo(float y);

  bool mBound = false;
};
