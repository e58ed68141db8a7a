// No screen or popup the game opens shows a broken layout (ScreenFaults:
// texts overlapping, cut, off the screen, across a border or faint, blank
// pictures and buttons): checked in a played run at each moment its
// pictures are taken, as the engine lays the screen out with the font's
// real metrics, on phone screens of every shape the canvases meet.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <algorithm>
#include <array>
#include <cstdio>
#include <functional>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/DesktopOptions.h"
#include "app/DesktopRun.h"
#include "app/PlayPictures.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/ui/Graphic.h"
#include "engine/ui/RectTransform.h"
#include "engine/ui/ScreenLayout.h"
#include "home/GameSceneQuickUpgradeBar.h"
#include "home/GameSceneQuickUpgradeBarItem.h"
#include "level/GameScene.h"
#include "support/ScreenFaults.h"
#include "support/TempFolder.h"

namespace apptest {
namespace {

// Portrait phones from 16:9 to 20:9, at a low and a high density: the game's
// canvases match the screen's width, so these span the heights they lay out in.
constexpr std::array<std::pair<int, int>, 4> kScreens{{{720, 1280}, {1080, 1920}, {1080, 2340}, {1440, 3200}}};

// A played campaign with pictures, each shown to `look` (its file name) while its scene is there.
DesktopExit Play(int seed, const std::function<void(const std::string& file)>& look) {
  TempFolder data, pictures;
  DesktopOptions options;
  options.play = true;
  options.fps = 30;
  options.seconds = 3600;
  options.seed = seed;
  options.data = data.path();
  options.pictures = pictures.path();
  options.pictureWidth = 9;  // the pictures are only the moments to look at
  options.pictureHeight = 16;
  PlayPictures::SetObserver([&](const std::string& file, const engine::Texture&) { look(file); });
  std::FILE* out = std::tmpfile();
  std::FILE* err = std::tmpfile();
  DesktopExit exit;
  {
    engine::LogCapture log;
    exit = DesktopRun(options, out, err).Run();
  }
  PlayPictures::SetObserver({});
  std::fclose(out);
  std::fclose(err);
  return exit;
}

// "NNN-levelLL-<moment>.png"
std::string MomentOf(const std::string& file) { return file.substr(12, file.size() - 16); }

// Faults on the screen as it is now, at each of kScreens, keyed by the
// fault and the screen; the device is left as it was. `more` adds faults
// of its own to those of every screen.
void CheckScreens(const std::string& moment, std::map<std::string, std::string>& faults,
                  const std::function<std::vector<std::string>()>& more = {}) {
  for (const auto& [width, height] : kScreens) {
    const engine::ScreenLayout phone(width, height);
    std::vector<std::string> found = ScreenFaults();
    if (more) {
      const std::vector<std::string> own = more();
      found.insert(found.end(), own.begin(), own.end());
    }
    for (const std::string& fault : found) faults.try_emplace(fmt::format("{}x{}: {}", width, height, fault), moment);
  }
}

std::string List(const std::map<std::string, std::string>& faults) {
  std::string list;
  for (const auto& [fault, moment] : faults) list += moment + " at " + fault + "\n";
  return list;
}

TEST(ScreenTextOverlap, NoScreenOrPopupOfAPlayedCampaignShowsABrokenLayout) {
  std::map<std::string, std::string> faults;  // the first moment each was seen at
  std::set<std::string> moments;
  const DesktopExit exit = Play(7, [&](const std::string& file) {
    const std::string moment = MomentOf(file);
    moments.insert(moment.rfind("trigger-", 0) == 0 ? "trigger" : moment);
    CheckScreens(file, faults);
  });
  EXPECT_EQ(exit, DesktopExit::Ok);
  for (const char* moment : {"home", "shop", "trigger", "result-won", "result-bonus", "fall-revive-popup",
                             "popup-SignintPage", "popup-TalentPage", "popup-CurrencyGetfreeBox",
                             "popup-RecommendBuyPanel", "popup-BatteryUpgradePanel", "popup-MechaConfirmPanel",
                             "popup-WeaponRecommendPanel", "popup-WeaponBreakDisplayPanel"})
    EXPECT_TRUE(moments.count(moment)) << "no picture of " << moment << " was checked";
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << List(faults);
}

GameScene* HomeScene() {
  for (const auto& scene : engine::Engine::Current().scenes())
    for (engine::GameObject* root : scene->rootObjects())
      if (auto* found = root->GetComponent<GameScene>(); found && root->activeSelf()) return found;
  return nullptr;
}

struct Box {
  float x0, y0, x1, y1;
};

Box BoxOf(const engine::RectTransform& rect) {
  const std::array<engine::Vector3, 4> c = rect.GetWorldCorners();
  return {std::min(c[0].x, c[2].x), std::min(c[0].y, c[2].y), std::max(c[0].x, c[2].x), std::max(c[0].y, c[2].y)};
}

// The upgrade cards shown on the home screen now.
std::vector<GameSceneQuickUpgradeBarItem*> Cards(GameScene& scene) {
  std::vector<GameSceneQuickUpgradeBarItem*> cards;
  if (GameSceneQuickUpgradeBar* bar = scene.mGameSceneQuickUpgradeBar.Get())
    for (const engine::Ref<GameSceneQuickUpgradeBarItem>& item : bar->mItems)
      if (GameSceneQuickUpgradeBarItem* live = item.Get(); live && live->gameObject()->activeInHierarchy())
        cards.push_back(live);
  return cards;
}

// Each shown card that lies over a shown home button or over anything drawn
// on it (its icon, label, red dot), as the screen is laid out now. The
// boxes are the rectangles the layout gives, wider than what they draw.
std::vector<std::string> CardsOverButtons(GameScene& scene) {
  std::vector<std::string> faults;
  for (GameSceneQuickUpgradeBarItem* card : Cards(scene)) {
    const Box c = BoxOf(*card->gameObject()->rectTransform());
    for (engine::GameObject* button : {scene.ccweaponBtn(), scene.ccsecondaryWeaponBtn(), scene.ccskillBtn(),
                                       scene.cctalentBtn(), scene.ccsigninBtn(), scene.ccoppoMoregameBtn()}) {
      if (!button || !button->activeInHierarchy()) continue;
      for (const engine::Graphic* graphic : button->GetComponentsInChildren<engine::Graphic>()) {
        const Box g = BoxOf(*graphic->gameObject()->rectTransform());
        const float x = std::min(c.x1, g.x1) - std::max(c.x0, g.x0), y = std::min(c.y1, g.y1) - std::max(c.y0, g.y0);
        if (x > 0.5f && y > 0.5f)
          faults.push_back(fmt::format("the card {} lies over {}/{}", card->gameObject()->name(), button->name(),
                                       graphic->gameObject()->name()));
      }
    }
  }
  return faults;
}

// A run that buys a skill weapon: its home screen shows one card, then two,
// then three (primary, secondary, skill), and none may cover a button of the
// columns beside the row, nor break the screen otherwise, at any phone shape.
TEST(ScreenTextOverlap, TheHomeScreensUpgradeCardsCoverNoButtonWithOneTwoOrThreeCards) {
  std::map<std::string, std::string> faults;
  std::set<int> shown;  // the numbers of cards the home screen showed
  const DesktopExit exit = Play(1311, [&](const std::string& file) {
    GameScene* scene = HomeScene();
    if (MomentOf(file) != "home" || !scene) return;
    shown.insert(static_cast<int>(Cards(*scene).size()));
    CheckScreens(file, faults, [scene] { return CardsOverButtons(*scene); });
  });
  EXPECT_EQ(exit, DesktopExit::Ok);
  for (const int cards : {1, 2, 3}) EXPECT_TRUE(shown.count(cards)) << "no home screen with " << cards << " cards";
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << List(faults);
}

}  // namespace
}  // namespace apptest
