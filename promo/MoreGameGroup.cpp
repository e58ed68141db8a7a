/*
 * Takes one site's ad through its states. In Waiting, Update starts a fetch; the reply goes to
 * Load, which checks it and hands over to VerifyFile, and that either declares the ad Completed or
 * starts DownloadVideo, which comes back to VerifyFile after each file. Display and Release then
 * lead through Displaying back to Waiting. Failed requests are repeated through RetryLater,
 * whereas a reply or ad that cannot be read ends the round and leaves the group in Processing.
 */
#include "promo/MoreGameGroup.h"

#include <algorithm>

#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "promo/MoreGameAdReader.h"
#include "promo/MoreGameCache.h"
#include "promo/MoreGameManager.h"
#include "promo/MoreGameRules.h"
#include "promo/MoreGameService.h"

engine::Event<> MoreGameGroup::onUpdateBuffer;
// The event is static and outlives any group, so the process reset has to clear its listeners.
const bool MoreGameGroup::kResetRegistered = engine::Engine::AddProcessReset([] { onUpdateBuffer.Clear(); });

// The state changes before the event is raised, so listeners see the new one. Both states matter
// to the stored buffer: Completed adds the ad to it, and Displaying takes it out again.
void MoreGameGroup::SetState(MoreGameState state) {
  mState = state;
  if (state == MoreGameState::Completed || state == MoreGameState::Displaying) onUpdateBuffer.Raise();
}

void MoreGameGroup::Init(const std::string& siteName) {
  mSiteName = siteName;
  mState = MoreGameState::Waiting;
}

// Processing is set before Load so that Update starts no fetch of its own, even when the ad is
// refused. The name is set first because Load's warnings use it.
bool MoreGameGroup::Init(const std::string& siteName, const engine::Json& ad) {
  mSiteName = siteName;
  mState = MoreGameState::Processing;
  return Load(ad);
}

// Size check, full read into locals, checks of the click target, then the takeover into the
// members. The size is that of the compact text; the replace handler makes dump substitute invalid
// UTF-8 instead of throwing outside the try block.
bool MoreGameGroup::Load(const engine::Json& ad) {
  using Reader = MoreGameAdReader;
  // Measured before it is kept, so an oversized ad takes no room at all.
  const size_t bytes = ad.dump(-1, ' ', false, engine::Json::error_handler_t::replace).size();
  if (bytes > MoreGameRules::kMaxAdBytes) {
    engine::Log::Warning("the promotion ad of site '{}' takes {} bytes, more than the {} it may; it is refused",
                         MoreGameRules::ForLog(mSiteName), bytes, MoreGameRules::kMaxAdBytes);
    return false;
  }
  // Set ahead of the checks. The client stores data only from Completed groups, and a refused ad
  // does not get that far.
  data = ad;
  try {
    // Read whole before anything is kept, so a bad ad leaves no half of itself.
    const int64_t newSiteId = Reader::Int64FromText(Reader::Required(ad, "siteId", ""), "siteId");
    const auto newFormat = Reader::Enum<MoreGameFormat>(Reader::Required(ad, "adFormat", ""), "adFormat");
    const auto newTarget = Reader::Enum<MoreGameTargetType>(Reader::Required(ad, "targetType", ""), "targetType");
    const engine::Json* appIdValue = Reader::Member(ad, "appId", "");
    const engine::Json* urlValue = Reader::Member(ad, "url", "");
    // An absent appId or url becomes the empty text, which matters only if the target type below
    // needs that field.
    std::string newAppId = appIdValue ? Reader::Text(*appIdValue, "appId") : "";
    std::string newUrl = urlValue ? Reader::Text(*urlValue, "url") : "";
    MoreGameMaterial newMaterial(Reader::Required(ad, "material", ""));
    std::optional<MoreGameAdFormatInfo> newInfo;
    if (const engine::Json* info = Reader::Member(ad, "adFormatInfo", "")) newInfo.emplace(*info);
    // Each target type has just the field checked that a click on it uses, so a store ad may come
    // without a url.
    if (newTarget == MoreGameTargetType::Url && !MoreGameRules::IsClickUrl(newUrl))
      throw Reader::Error("url is not an http, https or store address");
    if (newTarget == MoreGameTargetType::Downloadable_App && !MoreGameRules::IsPackageUrl(newUrl))
      throw Reader::Error("url is not an https package address");
    if (newTarget == MoreGameTargetType::App_Store_App && !MoreGameRules::IsStoreId(newAppId))
      throw Reader::Error("appId is not a package name");
    siteId = newSiteId;
    adFormat = newFormat;
    targetType = newTarget;
    appid = std::move(newAppId);
    url = std::move(newUrl);
    material = std::move(newMaterial);
    // Nothing of the previous ad carries over: its format info or its package.
    adFormatInfo = std::move(newInfo);
    // A click installs whatever apkFile names, so a path left over would install the previous ad's
    // package.
    apkFile.clear();
    apkDiskPath.clear();
  } catch (const Reader::Error& error) {
    engine::Log::Warning("the promotion ad of site '{}' cannot be read: {}", MoreGameRules::ForLog(mSiteName),
                         error.what());
    return false;
  }
  VerifyFile();
  return true;
}

// Asks afresh for a missing file at every call. With two files missing the path is download,
// verify, download, verify, Completed.
void MoreGameGroup::VerifyFile() {
  if (material && material->GetMissingRes())
    StartCoroutine(DownloadVideo());
  else
    SetState(MoreGameState::Completed);
}

void MoreGameGroup::Display() { SetState(MoreGameState::Displaying); }
// Set directly, without an event: the ad already left the buffer on Displaying. The next Update
// sees Waiting and fetches a new ad.
void MoreGameGroup::Release() { mState = MoreGameState::Waiting; }

void MoreGameGroup::Update() {
  if (mState != MoreGameState::Waiting) return;
  // Left before the coroutine starts, or the next frame's Update would start a second fetch.
  mState = MoreGameState::Processing;
  mNextFetchDelay = 2;
  StartCoroutine(FetchMoreGame());
}

// The current delay is used first and advanced afterwards, so the first retry of a round waits 2.
// The delay is shared by fetching and downloading, and only Update resets it.
void MoreGameGroup::RetryLater(const char* entry, void (MoreGameGroup::*retry)()) {
  Invoke(entry, mNextFetchDelay, [this, retry] { (this->*retry)(); });
  mNextFetchDelay = MoreGameService::NextDelay(mNextFetchDelay);
}

engine::Routine MoreGameGroup::FetchMoreGame() {
  MoreGameManager* client = MoreGameManager::Instance();
  const auto request =
      MoreGameService::Post(client->api__AdList, {{"site", mSiteName}, {"deviceInfo", client->deviceInfo}});
  co_await request->Wait();
  if (MoreGameService::Failed(*request)) {
    RetryLater("OnFetchMoreGame", &MoreGameGroup::OnFetchMoreGame);
    co_return;
  }
  engine::Json reply;
  try {
    reply = MoreGameService::ReadEnvelope(*request);
    // Code 0 without a data key is malformed and ends the round, while data that is present but
    // null passes here and is retried below.
    if (reply["code"] == 0 && !reply.contains("data")) throw MoreGameAdReader::Error("the reply has no data");
  } catch (const MoreGameAdReader::Error& error) {
    engine::Log::Warning("the promotion ads of site '{}' cannot be read: {}", MoreGameRules::ForLog(mSiteName),
                         error.what());
    co_return;
  }
  // The code is tested first, so data is looked up only in a reply already known to contain it.
  if (reply["code"] != 0 || reply["data"].is_null()) {
    RetryLater("OnFetchMoreGame", &MoreGameGroup::OnFetchMoreGame);
    co_return;
  }
  Load(reply["data"]);
}

// Fetches one missing file. The pointer to it is used only before the wait; afterwards VerifyFile
// looks the material up again.
engine::Routine MoreGameGroup::DownloadVideo() {
  const FileRes* missing = material ? material->GetMissingRes() : nullptr;
  if (!missing) co_return;
  // The cache folder may have been removed since the ad was read, or be refused.
  if (!MoreGameManager::moreGamePath() || missing->file.empty()) co_return;
  // What is left of the ad's media allowance; a file over it is refused like a failed download.
  const uint64_t present = MoreGameCache::BytesPresent(*material);
  // The values are unsigned, so min keeps the subtraction from wrapping: with a limit of 100 and
  // 120 bytes present the allowance is 0, not a huge number.
  const uint64_t allowance = MoreGameRules::kMaxAdMediaBytes - std::min(present, MoreGameRules::kMaxAdMediaBytes);
  const auto request =
      MoreGameService::Download(missing->url, missing->file, MoreGameService::kMediaTimeout, allowance, true);
  co_await request->Wait();
  if (MoreGameService::Failed(*request)) {
    RetryLater("OnDownloadVideo", &MoreGameGroup::OnDownloadVideo);
    co_return;
  }
  // The files in use include this group's own, so the file just downloaded is not evicted before
  // VerifyFile looks for it.
  MoreGameCache::Trim(MoreGameManager::Instance()->MediaInUse());
  VerifyFile();
}

void MoreGameGroup::OnFetchMoreGame() { StartCoroutine(FetchMoreGame()); }
void MoreGameGroup::OnDownloadVideo() { StartCoroutine(DownloadVideo()); }

// The names match the ones RetryLater is given.
ENGINE_REGISTER_CLASS(MoreGameGroup, engine::Behaviour) {
  c.Method("OnFetchMoreGame", &MoreGameGroup::OnFetchMoreGame);
  c.Method("OnDownloadVideo", &MoreGameGroup::OnDownloadVideo);
}
