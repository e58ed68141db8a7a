#pragma once
// The bottom page and its rows over the home screen's layers: the shop's
// tables with sprites the atlas holds, a coin and gem bar on the top layer
// (the free-currency box opens only beside one) and every 2D sound recorded.
#include <any>
#include <string>
#include <vector>

#include "panels/TokenBox.h"
#include "shell/SampleSound2D.h"
#include "data/Sound2DKey2AudioProxy.h"
#include "tests/shop/ShopFixture.h"

class BottomPageFixture : public ShopFixture {
 protected:
  void SetUp() override {
    ShopFixture::SetUp();
    TokenBox::Create(topLayer_->transform());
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
  // The first weapon of any kind that passes the test.
  template <typename Test>
  static ShopData* FindWeapon(Test test) {
    for (ShopData* weapon : AllWeapons())
      if (test(*weapon)) return weapon;
    return nullptr;
  }
  static std::vector<ShopData*> AllWeapons() {
    std::vector<ShopData*> all;
    for (const auto& d : ShopManagerPrimaryWeapon::Instance()->datas()) all.push_back(d.get());
    for (const auto& d : ShopManagerSecondaryWeapon::Instance()->datas()) all.push_back(d.get());
    for (const auto& d : ShopManagerSkill::Instance()->datas()) all.push_back(d.get());
    return all;
  }
  template <typename Panel>
  Panel* OpenPanel() const {
    return canvas_->GetComponentInChildren<Panel>();
  }

  std::vector<std::string> sounds_;
};
