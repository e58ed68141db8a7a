#pragma once
// The current ad of one promotion site: fetched from the service, read,
// its media downloaded into the cache one file at a time, then ready
// (Completed) until a view displays it; when that view goes the group
// fetches a new ad. A component on the client's object; never removed.
#include <cstdint>
#include <optional>
#include <string>

#include "engine/core/Behaviour.h"
#include "engine/core/Event.h"
#include "engine/core/Json.h"
#include "promo/MoreGameAdFormatInfo.h"
#include "promo/MoreGameFormat.h"
#include "promo/MoreGameMaterial.h"
#include "promo/MoreGameState.h"

class MoreGameGroup : public engine::Behaviour {
 public:
  // Raised whenever a group enters Completed or Displaying.
  static engine::Event<> onUpdateBuffer;

  MoreGameState mState = MoreGameState::None;
  int64_t siteId = 0;
  MoreGameFormat adFormat = MoreGameFormat::Native;
  MoreGameTargetType targetType = MoreGameTargetType::Url;
  std::optional<MoreGameMaterial> material;
  std::optional<MoreGameAdFormatInfo> adFormatInfo;
  std::string url;
  // Set by the video page when it prepares the package download: its path in
  // the data folder, and the full path handed to the installer.
  std::string apkFile;
  std::string apkDiskPath;
  std::string appid;
  // The raw ad object, which the ad buffer stores.
  engine::Json data;
  std::string mSiteName;
  float mNextFetchDelay = 2;

  MoreGameState state() const { return mState; }
  // Raises onUpdateBuffer for Completed and Displaying.
  void SetState(MoreGameState state);

  void Init(const std::string& siteName);
  // Processing, then Load; false when the ad cannot be read.
  bool Init(const std::string& siteName, const engine::Json& ad);
  // Reads the ad and becomes ready or downloads its media. False (with one
  // warning naming what is malformed) when the ad cannot be read: the group
  // then stays Processing and offers nothing.
  bool Load(const engine::Json& ad);
  void VerifyFile();
  void Display();
  void Release();

  engine::Routine FetchMoreGame();
  engine::Routine DownloadVideo();
  void OnFetchMoreGame();
  void OnDownloadVideo();

  void Update() override;

 private:
  void RetryLater(const char* entry, void (MoreGameGroup::*retry)());
  static const bool kResetRegistered;
};
