#include "shop/RecommendBuyPanel.h"

#include "engine/core/ClassRegistry.h"

void RecommendBuyPanel::Create(ShopData*) {}
void RecommendBuyPanel::Init(ShopData* shopData) { mShopData = shopData; }
void RecommendBuyPanel::SetAttributeNode(engine::GameObject*, AttributeType) {}
void RecommendBuyPanel::OnGotoShop() {}
void RecommendBuyPanel::OnClickNoThanks() {}
void RecommendBuyPanel::Awake() { PopupPanel::Awake(); }
std::vector<engine::Transform*> RecommendBuyPanel::popupTransforms() { return {}; }

ENGINE_REGISTER_CLASS(RecommendBuyPanel, PopupPanel) {}
