// What the game data hands the shell as the program starts: the shell lies
// below the data and names none of it.
#include "data/GameManager.h"
#include "data/ScreenLocalizer.h"
#include "data/Sound2DKey2AudioProxy.h"
#include "data/tables/MessageTemplate.h"
#include "shell/AdPlacements.h"
#include "shell/GameApplication.h"
#include "shell/SampleSound2D.h"
#include "shell/ScreenTexts.h"

namespace {

// The sound resolvers are set before GameManager::Init runs, so a sound key resolved during it
// already reaches the sound table.
bool StartUp() {
  SampleSound2D::OnKey2Audio = Sound2DKey2AudioProxy::OnKey2Audio;
  SampleSound2D::OnKey2AudioNoParam = Sound2DKey2AudioProxy::OnKey2AudioNoParam;
  return GameManager::Init();
}

// Nullopt covers both an unknown key and a row that refers to no string, which keeps either apart
// from a message that is empty.
std::optional<std::string> MessageText(const std::string& key) {
  const MessageTemplate::Ptr row = MessageTemplate::Tem(key);
  if (!row || !row->text) return std::nullopt;
  return row->text->text;
}

// The installing is a side effect of initialising this constant. The && chain runs from left to
// right, and an install that yields false skips those after it.
const bool kInstalled =
    GameApplication::InstallGameData({.init = StartUp, .showBanner = GameManager::ShowBanner,
                                      .messageText = MessageText}) &&
    ScreenTexts::Install({.localize = ScreenLocalizer::Localize,
                          .text = [](std::string_view key) { return GameManager::GetText(key); }}) &&
    AdPlacements::Install(
        {.buttonShown = [](AdsTag tag) { GameManager::TrackAd(GameManager::eTrackAdBehavior::gt_ad_button_show, tag); },
         .playRewardsVideo = [](AdsTag tag, std::function<void(bool)> completed) {
           // The callback is this lambda's own copy, so it can be moved on.
           GameManager::PlayRewardsVideoAds(tag, std::move(completed));
         }});

}  // namespace
