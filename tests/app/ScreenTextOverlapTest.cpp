// No screen or popup the game opens shows a broken layout (ScreenFaults:
// texts overlapping, cut, off the screen, across a border or faint, blank
// pictures and buttons): checked in a played run at each moment its
// pictures are taken, as the engine lays the screen out with the font's
// real metrics, on phone screens of every shape the canvases meet.
#include <gtest/gtest.h>

#include <fmt/format.h>

#include <array>
#include <cstdio>
#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

#include "app/DesktopOptions.h"
#include "app/DesktopRun.h"
#include "app/PlayPictures.h"
#include "engine/core/Log.h"
#include "engine/ui/ScreenLayout.h"
#include "support/ScreenFaults.h"
#include "support/TempFolder.h"

namespace apptest {
namespace {

// Portrait phones from 16:9 to 20:9, at a low and a high density: the game's
// canvases match the screen's width, so these span the heights they lay out in.
constexpr std::array<std::pair<int, int>, 4> kScreens{{{720, 1280}, {1080, 1920}, {1080, 2340}, {1440, 3200}}};

// Faults on the screen as it is now, at each of kScreens, keyed by the
// fault and the screen; the device is left as it was.
void CheckScreens(const std::string& moment, std::map<std::string, std::string>& faults) {
  for (const auto& [width, height] : kScreens) {
    const engine::ScreenLayout phone(width, height);
    for (const std::string& fault : ScreenFaults())
      faults.try_emplace(fmt::format("{}x{}: {}", width, height, fault), moment);
  }
}

TEST(ScreenTextOverlap, NoScreenOrPopupOfAPlayedCampaignShowsABrokenLayout) {
  TempFolder data, pictures;
  DesktopOptions options;
  options.play = true;
  options.fps = 30;
  options.seconds = 3600;
  options.seed = 7;
  options.data = data.path();
  options.pictures = pictures.path();
  options.pictureWidth = 9;  // the pictures are only the moments to look at
  options.pictureHeight = 16;
  std::map<std::string, std::string> faults;  // the first moment each was seen at
  std::set<std::string> moments;
  PlayPictures::SetObserver([&](const std::string& file, const engine::Texture&) {
    // "NNN-levelLL-<moment>.png"
    const std::string moment = file.substr(12, file.size() - 16);
    moments.insert(moment.rfind("trigger-", 0) == 0 ? "trigger" : moment);
    CheckScreens(file, faults);
  });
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
  EXPECT_EQ(exit, DesktopExit::Ok);
  for (const char* moment : {"home", "shop", "trigger", "result-won", "result-bonus", "fall-revive-popup",
                             "popup-SignintPage", "popup-TalentPage", "popup-CurrencyGetfreeBox",
                             "popup-RecommendBuyPanel", "popup-BatteryUpgradePanel", "popup-MechaConfirmPanel",
                             "popup-WeaponRecommendPanel", "popup-WeaponBreakDisplayPanel"})
    EXPECT_TRUE(moments.count(moment)) << "no picture of " << moment << " was checked";
  std::string list;
  for (const auto& [fault, moment] : faults) list += moment + " at " + fault + "\n";
  EXPECT_TRUE(faults.empty()) << faults.size() << " faults:\n" << list;
}

}  // namespace
}  // namespace apptest
