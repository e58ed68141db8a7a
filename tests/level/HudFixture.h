#pragma once
// The level HUD's surroundings: the game state over the recording native
// side, a root canvas over a 1080 x 1920 screen with the HUD group
// "GamePage", and the main camera at the origin looking along +z.
#include <string>
#include <vector>

#include "engine/core/GameObject.h"
#include "engine/core/Ref.h"
#include "engine/render/Camera.h"
#include "engine/ui/RectTransform.h"
#include "panels/PanelFixture.h"
#include "shell/SampleSound2D.h"
#include "data/Sound2DKey2AudioProxy.h"

class HudFixture : public PanelFixture {
 protected:
  void SetUp() override {
    PanelFixture::SetUp();
    engine::GameObject* eye = engine::GameObject::Create("Main Camera");
    eye->SetTag("MainCamera");
    camera_ = eye->AddComponent<engine::Camera>();
    gamePage_ = engine::GameObject::CreateUI("GamePage");
    engine::RectTransform* page = gamePage_->rectTransform();
    page->SetParent(canvas_->transform(), false);
    page->SetAnchorMin({0, 0});
    page->SetAnchorMax({1, 1});
    page->SetSizeDelta({0, 0});
    // Every 2D sound key asked for, in order.
    SampleSound2D::OnKey2Audio = [this](const std::string& key, std::string& clip, bool& loop, float& delay,
                                        float& volume) {
      sounds_.push_back(key);
      return Sound2DKey2AudioProxy::OnKey2Audio(key, clip, loop, delay, volume);
    };
    Frames(1);
  }

  int Sounds(const std::string& key) const {
    int n = 0;
    for (const std::string& s : sounds_) n += s == key;
    return n;
  }

  engine::Ref<engine::Camera> camera_;
  engine::Ref<engine::GameObject> gamePage_;
  std::vector<std::string> sounds_;
};
