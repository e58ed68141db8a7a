#include "home/ResultMoreGameCard.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "promo/MoreGameManager.h"

void ResultMoreGameCard::Show() {
  MoreGameManager* client = MoreGameManager::Instance();
  // The client hides the node itself when it makes no card after all.
  if (client->IsNativeReady(kSite))
    client->ShowNativeInNode(kSite, gameObject());
  else
    gameObject()->SetActive(false);
}

ENGINE_REGISTER_CLASS(ResultMoreGameCard, engine::Behaviour) {}
