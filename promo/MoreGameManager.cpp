/*
 * Owns the promotion sites and connects them to the game. Setup takes the host's callbacks, builds
 * the service addresses, restores the stored ads and starts Launch, whose reply adds a group for
 * each new site it accepts. The Show methods pick a group that is Completed in the wanted format
 * and hand it to a view; the views' static events come back to the OnTrack handlers, which act on
 * them and report to the service. Changes of a group's state only mark the stored ads as outdated,
 * and LateUpdate writes them.
 */
#include "promo/MoreGameManager.h"

#include <algorithm>

#include "engine/assets/Instantiate.h"
#include "engine/audio/AudioListener.h"
#include "engine/core/ClassRegistry.h"
#include "engine/core/Engine.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/platform/Application.h"
#include "engine/platform/FileStore.h"
#include "engine/platform/JsonInput.h"
#include "engine/platform/PersistentStorage.h"
#include "engine/platform/Prefs.h"
#include "engine/platform/Settings.h"
#include "promo/MoreGameAdReader.h"
#include "promo/MoreGameCache.h"
#include "promo/MoreGameGroup.h"
#include "promo/MoreGameRules.h"
#include "promo/MoreGameService.h"
#include "promo/MoreGameViewNative.h"
#include "promo/MoreGameViewSplash.h"
#include "promo/MoreGameViewVideo.h"
#include "shell/PromotionSetup.h"

engine::Ref<MoreGameManager> MoreGameManager::_Instance;
std::string MoreGameManager::api__AdList;
std::string MoreGameManager::api__Click;
std::string MoreGameManager::api__Display;
std::string MoreGameManager::api__Feedback;
std::string MoreGameManager::api__AppLaunch;
// Clears what would otherwise survive in statics: the next run must not find the old client or its
// addresses. With an empty address TrackMoreGame sends nothing.
const bool MoreGameManager::kResetRegistered = engine::Engine::AddProcessReset([] {
  _Instance = nullptr;
  api__AdList = api__Click = api__Display = api__Feedback = api__AppLaunch = "";
});

namespace {

// Initialised at load time, so both settings are declared before Setup asks for them.
const bool kSettingsDeclared =
    engine::Settings::Declare(MoreGameManager::kHostSetting,
                              "the promotion service's address (https; http only to loopback)") &&
    engine::Settings::Declare(MoreGameManager::kApiKeySetting, "the promotion service's key, sent as a header");

// The key under which the live client listens, so a second client replaces
// the handlers instead of adding a second set.
const int kListenerKey = 0;

// Decides for which ads the sound is muted and the host is told. Both the display and the close
// handler use it, so the two stay paired.
bool IsFullScreen(MoreGameFormat format) { return format != MoreGameFormat::Native; }

// The application object makes the client at its creation and sets it up at login.
const bool kHandedToTheShell = PromotionSetup::Install(
    {.attach = [](engine::GameObject* application) { application->AddComponent<MoreGameManager>(); },
     .setUp = [](const std::string& deviceInfoJson, std::shared_ptr<const engine::Texture> appIcon,
                 PromotionSetup::StoreAction presentStoreProductView, PromotionSetup::InstallAction installApk,
                 PromotionSetup::FullScreenAction fullScreenShowing) {
       // The overload without a key, which takes the key from the settings itself.
       MoreGameManager::Instance()->Setup(deviceInfoJson, std::move(appIcon), std::move(presentStoreProductView),
                                          std::move(installApk), std::move(fullScreenShowing));
     }});

}  // namespace

// Makes the client on first need. Awake records it in _Instance, so later calls return the same
// one.
MoreGameManager* MoreGameManager::Instance() {
  if (MoreGameManager* current = _Instance.Get()) return current;
  return engine::GameObject::Create("__moregamemanager__")->AddComponent<MoreGameManager>();
}

// Makes the folder if it can and gives nullopt if it cannot, which callers take as having no
// cache. The closing slash lets a file name be appended directly.
std::optional<std::string> MoreGameManager::moreGamePath() {
  engine::FileStore& files = engine::PersistentStorage::Current().files();
  if (!files.MakeFolder(kCacheFolder)) return std::nullopt;
  return (files.root() / kCacheFolder).string() + "/";
}

void MoreGameManager::Awake() {
  _Instance = this;
  engine::DontDestroyOnLoad(gameObject());
  // The handlers reach whichever client is live.
  const void* key = &kListenerKey;
  MoreGameView::onClick.Remove(key);
  MoreGameView::onFeedback.Remove(key);
  MoreGameView::onDisplay.Remove(key);
  MoreGameView::onClosed.Remove(key);
  MoreGameGroup::onUpdateBuffer.Remove(key);
  // None of the handlers captures this, so they hold no pointer to a destroyed client; Instance()
  // finds the live one or makes one.
  MoreGameView::onClick.Add(key, [](MoreGameGroup* g) { Instance()->OnTrackClick(g); });
  MoreGameView::onFeedback.Add(key, [](MoreGameGroup* g, const std::string& t) { Instance()->OnTrackFeedback(g, t); });
  MoreGameView::onDisplay.Add(key, [](MoreGameGroup* g) { Instance()->OnTrackDisplay(g); });
  MoreGameView::onClosed.Add(key, [](MoreGameGroup* g) { Instance()->OnTrackClosed(g); });
  MoreGameGroup::onUpdateBuffer.Add(key, [] { Instance()->UpdateBuffer(); });
}

void MoreGameManager::OnDestroy() {
  // A change of the last frame is not lost when the run ends in it.
  if (mBufferChanged) WriteBuffer();
  // A client that a newer one has replaced must not clear the newer one's entry.
  if (_Instance.Get() == this) _Instance = nullptr;
}

// Only the first call has an effect. The order counts: abandoned parts go before any download can
// start, the request header and device information are filled before any request, and the stored
// ads are restored before Trim and Launch, which both depend on the groups.
void MoreGameManager::Setup(const std::string& apiKey, const std::string& deviceInfoJson,
                            std::shared_ptr<const engine::Texture> icon, StoreAction presentStoreProductViewCallback,
                            InstallAction installApkCallback, FullScreenAction showFullScreenAdsCallback) {
  if (mHasSetup) return;
  appIcon = std::move(icon);
  // Set before the host is checked, so a run without a usable address counts as set up too and a
  // later call does not try again.
  mHasSetup = true;
  // Whether or not a service is set this run, so a killed download's bytes never stay.
  MoreGameCache::RemoveStaleParts();
  // A bad text must not leave the client dead for the whole run.
  std::optional<engine::Json> parsed = engine::ParseJsonInput(deviceInfoJson).value;
  if (parsed && parsed->is_object()) {
    deviceInfo = std::move(*parsed);
  } else {
    // The doubled braces are the format's escape for a literal {}.
    engine::Log::Warning("the device information for the promotion service is not a JSON object; sent as {{}}");
    deviceInfo = engine::Json::object();
  }
  onInstallApk = std::move(installApkCallback);
  onShowFullScreenAds = std::move(showFullScreenAdsCallback);
  onPresentStoreProductView = std::move(presentStoreProductViewCallback);
  httpHeader = {{"Content-Type", "application/json"},
                {"bundleId", engine::Application::identifier()},
                {"version", version},
                {"apiKey", apiKey}};
  const std::optional<std::string> host = engine::Settings::Get(kHostSetting);
  // The callbacks are already kept, but the addresses stay empty and no ads are restored or
  // requested. The Ready queries then answer false, and the splash and video calls run their
  // closing callbacks at once.
  if (!host) return;
  // The paths are appended to this text, so a query or fragment is refused: after "host?x=1" a
  // path would become part of the query.
  if (!MoreGameRules::IsServiceUrl(*host) || host->find_first_of("?#") != std::string::npos) {
    engine::Log::Warning("the setting '{}' is not an https address; no promotion this run", kHostSetting);
    return;
  }
  // Closing slashes are cut off, so an address gives the same results with or without them.
  std::string base = *host;
  while (!base.empty() && base.back() == '/') base.pop_back();
  api__AppLaunch = base + MoreGameService::kAppLaunchPath;
  api__AdList = base + MoreGameService::kAdListPath;
  api__Click = base + MoreGameService::kClickPath;
  api__Display = base + MoreGameService::kDisplayPath;
  api__Feedback = base + MoreGameService::kFeedbackPath;
  // Before the launch request, so that its reply finds the restored sites and leaves their ads in
  // place.
  LoadBuffer();
  // Has to follow LoadBuffer: without the restored groups no file would count as in use, and their
  // media could be evicted.
  MoreGameCache::Trim(MediaInUse());
  StartCoroutine(Launch());
}

void MoreGameManager::Setup(const std::string& deviceInfoJson, std::shared_ptr<const engine::Texture> icon,
                            StoreAction presentStoreProductViewCallback, InstallAction installApkCallback,
                            FullScreenAction showFullScreenAdsCallback) {
  // Tested here as well as in the other overload, so a repeated call does not read the settings
  // again.
  if (mHasSetup) return;
  // No service configured: no promotion, and no complaint about its key either.
  const std::string key =
      engine::Settings::Get(kHostSetting) ? engine::Settings::Require(kApiKeySetting).value_or("") : "";
  // With a host but no key, setup still goes ahead with an empty key.
  Setup(key, deviceInfoJson, std::move(icon), std::move(presentStoreProductViewCallback), std::move(installApkCallback),
        std::move(showFullScreenAdsCallback));
}

// The four queries differ only in the format. An empty site name asks whether any site has such an
// ad ready.
bool MoreGameManager::IsNativeReady(const std::string& site) const {
  return GetValidMoreGame(site, MoreGameFormat::Native) != nullptr;
}
bool MoreGameManager::IsSplashReady(const std::string& site) const {
  return GetValidMoreGame(site, MoreGameFormat::Splash) != nullptr;
}
bool MoreGameManager::IsRewardVideoReady(const std::string& site) const {
  return GetValidMoreGame(site, MoreGameFormat::RewardVideo) != nullptr;
}
bool MoreGameManager::IsInterstitialReady(const std::string& site) const {
  return GetValidMoreGame(site, MoreGameFormat::Interstitial) != nullptr;
}

// Gives null for an unknown site, and also for a known one whose group no longer exists.
MoreGameGroup* MoreGameManager::FindGroup(const std::string& site) const {
  for (const auto& [name, group] : mAdGroups)
    if (name == site) return group.Get();
  return nullptr;
}

// A named site is the only one considered, with no fallback to others. An empty name takes the
// first ready group in the order the sites were added.
MoreGameGroup* MoreGameManager::GetValidMoreGame(const std::string& site, MoreGameFormat format) const {
  auto ready = [format](const MoreGameGroup* g) {
    return g && g->state() == MoreGameState::Completed && g->adFormat == format;
  };
  if (!site.empty()) {
    MoreGameGroup* group = FindGroup(site);
    return ready(group) ? group : nullptr;
  }
  for (const auto& entry : mAdGroups)
    if (ready(entry.second.Get())) return entry.second.Get();
  return nullptr;
}

// The new group is in state None, in which its Update does nothing. The caller must set it to
// Waiting or give it an ad through Init.
MoreGameGroup* MoreGameManager::AddGroup(const std::string& site) {
  auto* group = gameObject()->AddComponent<MoreGameGroup>();
  mAdGroups.emplace_back(site, group);
  group->mSiteName = site;
  return group;
}

// The stored text is one JSON object with the site names as keys and the raw ads as values. Text
// that is too long or is no object is dropped whole; a single bad ad or site costs only itself.
void MoreGameManager::LoadBuffer() {
  const std::string text = engine::Prefs::GetString(mBufferPlayerPrefsKey);
  if (text.empty()) return;
  // Empties the stored text as well, so the next start does not meet the same problem.
  auto drop = [this](const std::string& why) {
    engine::Log::Warning("the stored promotion ads {}; they are dropped", why);
    engine::Prefs::SetString(mBufferPlayerPrefsKey, "");
    engine::Prefs::Save();
  };
  // Measured before it is read: reading a huge one would hold up the start.
  if (text.size() > MoreGameRules::kMaxBufferBytes)
    return drop("take " + std::to_string(text.size()) + " bytes, more than the " +
                std::to_string(MoreGameRules::kMaxBufferBytes) + " they may");
  std::optional<engine::Json> buffer = engine::ParseJsonInput(text).value;
  if (!buffer || !buffer->is_object()) return drop("do not read");
  size_t refused = 0;
  for (const auto& [site, ad] : buffer->items()) {
    // Sites beyond the limits are passed over and counted, and those already accepted stay.
    if (!AcceptsSite(site)) {
      ++refused;
      continue;
    }
    MoreGameGroup* group = AddGroup(site);
    // A stored ad passes the same checks as a new one; one that fails is
    // dropped, so the launch can give its site a fresh group.
    if (!group->Init(site, ad)) {
      // AddGroup appended this group last and Init adds none, so pop_back removes exactly this
      // entry. It goes before the component, so the list does not keep an entry for a destroyed
      // group.
      mAdGroups.pop_back();
      engine::DestroyImmediate(group);
    }
  }
  WarnRefusedSites(refused, "stored");
}

// Only marks the change: several groups changing in one frame cost a single write in LateUpdate.
void MoreGameManager::UpdateBuffer() { mBufferChanged = true; }

void MoreGameManager::LateUpdate() {
  if (mBufferChanged) WriteBuffer();
}

// Rewrites the whole stored text from the groups that are Completed now. An ad on display is
// thereby left out and is not restored at the next start.
void MoreGameManager::WriteBuffer() {
  mBufferChanged = false;
  MoreGameService::Body ready;
  for (const auto& [site, group] : mAdGroups)
    if (group && group->state() == MoreGameState::Completed) ready.emplace_back(site, group->data);
  // Written in the map's order; nothing ready is stored as the empty text.
  engine::Prefs::SetString(mBufferPlayerPrefsKey, ready.empty() ? "" : MoreGameService::WriteBody(ready));
  engine::Prefs::Save();
}

// Covers groups in every state, including ads on display and ads still downloading, so a path may
// name a file that is not there yet. Repeated paths do no harm, because Trim collects them in a
// set.
std::vector<std::string> MoreGameManager::MediaInUse() const {
  std::vector<std::string> paths;
  for (const auto& [site, group] : mAdGroups)
    if (group && group->material)
      for (const FileRes* file : group->material->Files()) paths.push_back(file->file);
  return paths;
}

// Asked before the group is added, hence the strict comparison: with one group fewer than
// kMaxSites a last one still fits. It does not look for duplicates; the launch reply is checked
// for those with FindGroup.
bool MoreGameManager::AcceptsSite(const std::string& site) const {
  return site.size() <= MoreGameRules::kMaxSiteNameBytes && mAdGroups.size() < MoreGameRules::kMaxSites;
}

// One line for the whole batch, so a long list of refused sites cannot flood the log. It gives
// their number, not their names.
void MoreGameManager::WarnRefusedSites(size_t refused, const char* source) {
  if (refused > 0)
    engine::Log::Warning("{} {} promotion sites refused: the client keeps {} sites at most, with names of at most {} bytes",
                         refused, source, MoreGameRules::kMaxSites, MoreGameRules::kMaxSiteNameBytes);
}

// Asks the service for its list of sites. A failed request is repeated after a delay, but a reply
// that arrives and cannot be read is only logged.
engine::Routine MoreGameManager::Launch() {
  const auto request = MoreGameService::Post(api__AppLaunch, {{"deviceInfo", deviceInfo}});
  co_await request->Wait();
  if (MoreGameService::Failed(*request)) {
    // The transport's own error text comes first; if it is empty the status stands in, for example
    // "HTTP 503".
    const std::string why = request->error().empty() ? "HTTP " + std::to_string(request->status()) : request->error();
    engine::Log::Info("failed to get moregame data : {}", MoreGameRules::ForLog(why));
    // The delay is used before it is advanced, as in the groups. The lambda does the call, and the
    // name is the one registered at the end.
    Invoke("OnLaunch", mNextFetchDelay, [this] { OnLaunch(); });
    mNextFetchDelay = MoreGameService::NextDelay(mNextFetchDelay);
    co_return;
  }
  try {
    HandleLaunchReply(MoreGameService::ReadEnvelope(*request));
  } catch (const MoreGameAdReader::Error& error) {
    engine::Log::Warning("failed to get moregame data : {}", error.what());
  }
}

// Adds groups as it reads, so a malformed entry ends the reading but the sites before it stay: if
// the third of three entries has no site, the first two are kept. The reply must contain code,
// because [] on a const Json cannot add an absent key.
void MoreGameManager::HandleLaunchReply(const engine::Json& reply) {
  using Reader = MoreGameAdReader;
  if (reply["code"] != 0) {
    const engine::Json* msg = Reader::Member(reply, "msg", "the reply");
    // Stays empty when msg is absent, null, a list or an object, so the warning is written in any
    // case. Numbers and booleans are logged in their JSON form.
    std::string text;
    if (msg && (msg->is_string() || msg->is_number() || msg->is_boolean()))
      text = msg->is_string() ? msg->get<std::string>() : msg->dump();
    engine::Log::Warning("failed to get moregame data : {}", MoreGameRules::ForLog(text));
    return;
  }
  const engine::Json& list = Reader::Required(reply, "data", "the reply");
  if (!list.is_array()) throw Reader::Error("the reply's data is not a list");
  size_t refused = 0;
  for (size_t n = 0; n < list.size(); ++n) {
    // Names the entry in an Error: the third one without a site is reported as "data[2].site is
    // missing".
    const std::string where = "data[" + std::to_string(n) + "]";
    const std::string site = Reader::Text(Reader::Required(list[n], "site", where), where + ".site");
    // A known site keeps its group and any restored ad. This also makes a site that is listed
    // twice count once.
    if (FindGroup(site)) continue;
    // Waiting is what sets the group going: its next Update fetches the ad.
    if (AcceptsSite(site))
      AddGroup(site)->mState = MoreGameState::Waiting;
    else
      ++refused;
  }
  WarnRefusedSites(refused, "named");
  engine::Log::Info("success to get moregame data.");
}

void MoreGameManager::OnLaunch() { StartCoroutine(Launch()); }

MoreGameViewNative* MoreGameManager::ShowNativeInNode(engine::GameObject* node) { return ShowNativeInNode("", node); }

// Puts the view on the caller's own node and switches the node on or off to match, so a node
// without an ad is hidden. Only one native view may be active at a time.
MoreGameViewNative* MoreGameManager::ShowNativeInNode(const std::string& site, engine::GameObject* node) {
  if (!node) return nullptr;
  MoreGameViewNative* view = nullptr;
  MoreGameGroup* group = GetValidMoreGame(site, MoreGameFormat::Native);
  if (!MoreGameViewNative::active && group) {
    view = node->AddComponent<MoreGameViewNative>();
    view->Display(group);
  }
  node->SetActive(view != nullptr);
  return view;
}

MoreGameViewNative* MoreGameManager::ShowNativeWithSite(const std::string& site, engine::Transform* parent) {
  return ShowNativeWithSite(site, kNativeTemplate, parent);
}

// Looks for a free view and a ready ad before it instantiates anything, so a call that cannot show
// an ad leaves no template object behind. The null result covers a template that could not be
// made, too.
MoreGameViewNative* MoreGameManager::ShowNativeWithSite(const std::string& site, const std::string& templatePath,
                                                        engine::Transform* parent) {
  if (MoreGameViewNative::active) return nullptr;
  MoreGameGroup* group = GetValidMoreGame(site, MoreGameFormat::Native);
  if (!group) return nullptr;
  engine::GameObject* made = engine::Instantiate(templatePath, parent);
  if (!made) return nullptr;
  auto* view = made->AddComponent<MoreGameViewNative>();
  view->Display(group);
  return view;
}

// The empty site name takes the first ready native ad of any site.
MoreGameViewNative* MoreGameManager::ShowNative(engine::Transform* parent) { return ShowNativeWithSite("", parent); }
MoreGameViewNative* MoreGameManager::ShowNative(const std::string& templatePath, engine::Transform* parent) {
  return ShowNativeWithSite("", templatePath, parent);
}

void MoreGameManager::HideNative() {
  if (MoreGameViewNative* view = MoreGameViewNative::active.Get()) view->Close();
}

// The caller may wait for onClosed to go on, so it is run at once when there is no ready ad, a
// splash is already active or the view cannot be made. Otherwise the view receives it.
void MoreGameManager::ShowSplashWithSite(const std::string& site, std::function<void()> onClosed) {
  MoreGameGroup* group = GetValidMoreGame(site, MoreGameFormat::Splash);
  MoreGameViewSplash* view = group && !MoreGameViewSplash::active ? MoreGameViewSplash::Create(group) : nullptr;
  if (!view) {
    if (onClosed) onClosed();
    return;
  }
  // Handed over before Display, so the callback is in place whatever Display sets off.
  view->onInstanceClosed = std::move(onClosed);
  view->Display(group);
}

void MoreGameManager::ShowSplash(std::function<void()> onClosed) { ShowSplashWithSite("", std::move(onClosed)); }

// The callback's bool tells whether a reward is due; when no video can be shown it gets false at
// once.
void MoreGameManager::ShowRewardVideoWithSite(const std::string& site, std::function<void(bool)> onClosed) {
  MoreGameGroup* group = GetValidMoreGame(site, MoreGameFormat::RewardVideo);
  // Reward videos and interstitials share this view class, so one of them on screen keeps the
  // other from starting.
  MoreGameViewVideo* view = group && !MoreGameViewVideo::active ? MoreGameViewVideo::Create() : nullptr;
  if (!view) {
    if (onClosed) onClosed(false);
    return;
  }
  view->onCloseWithRewards = std::move(onClosed);
  view->Display(group);
}

void MoreGameManager::ShowRewardVideo(std::function<void(bool)> onClosed) {
  ShowRewardVideoWithSite("", std::move(onClosed));
}

void MoreGameManager::ShowInterstitialWithSite(const std::string& site, std::function<void()> onClosed) {
  MoreGameGroup* group = GetValidMoreGame(site, MoreGameFormat::Interstitial);
  MoreGameViewVideo* view = group && !MoreGameViewVideo::active ? MoreGameViewVideo::Create() : nullptr;
  if (!view) {
    if (onClosed) onClosed();
    return;
  }
  // An interstitial uses the plain closing callback, where the reward video sets
  // onCloseWithRewards.
  view->onInstanceClosed = std::move(onClosed);
  view->Display(group);
}

void MoreGameManager::ShowInterstitial(std::function<void()> onClosed) {
  ShowInterstitialWithSite("", std::move(onClosed));
}

// The parameters are taken by value because the coroutine can outlive the call, and references
// would dangle after the wait. The group comes as a Ref and is checked on entry, and its raw
// pointer is not used once the request is sent.
engine::Routine MoreGameManager::TrackMoreGame(engine::Ref<MoreGameGroup> group, std::string address,
                                               std::string content) {
  MoreGameGroup* g = group.Get();
  if (!g || address.empty() || !g->material) co_return;
  MoreGameService::Body body{{"siteId", g->siteId}, {"adId", g->material->adId}};
  // Only feedback passes a content; for clicks and displays the field is left out.
  if (!content.empty()) body.emplace_back("content", content);
  body.emplace_back("deviceInfo", deviceInfo);
  const auto request = MoreGameService::Report(address, body);
  // The outcome is not looked at here, so a lost report does not affect the ad.
  co_await request->Wait();
}

// Carries out the click by target type and then reports it. The fields used here were checked by
// the group's Load for exactly that type.
void MoreGameManager::OnTrackClick(MoreGameGroup* group) {
  if (!group) return;
  switch (group->targetType) {
    case MoreGameTargetType::Url:
      engine::Application::OpenURL(group->url);
      break;
    case MoreGameTargetType::Downloadable_App:
      // Only a package this ad's own page downloaded; none is installed before that.
      if (!group->apkFile.empty() && onInstallApk &&
          engine::PersistentStorage::Current().files().FileSize(group->apkFile))
        onInstallApk(group->apkDiskPath);
      break;
    case MoreGameTargetType::App_Store_App:
      // The host's callback is optional; without it the click is still reported.
      if (onPresentStoreProductView) onPresentStoreProductView(group->appid);
      break;
  }
  // Reached from every case, so a click counts even when its action could not run.
  StartCoroutine(TrackMoreGame(group, api__Click, ""));
}

// Every format is reported, but a native ad stops there: it shares the screen with the game, so
// the sound stays on and the host is not told.
void MoreGameManager::OnTrackDisplay(MoreGameGroup* group) {
  if (!group) return;
  StartCoroutine(TrackMoreGame(group, api__Display, ""));
  if (!IsFullScreen(group->adFormat)) return;
  engine::AudioListener::SetVolume(0);
  if (onShowFullScreenAds) onShowFullScreenAds(true);
}

// The counterpart of OnTrackDisplay for the same formats: the volume goes to 1 and the host hears
// that the full-screen ad is over. No closing report is sent to the service.
void MoreGameManager::OnTrackClosed(MoreGameGroup* group) {
  if (!group || !IsFullScreen(group->adFormat)) return;
  engine::AudioListener::SetVolume(1);
  if (onShowFullScreenAds) onShowFullScreenAds(false);
}

// The text travels as the report's content field.
void MoreGameManager::OnTrackFeedback(MoreGameGroup* group, const std::string& text) {
  if (group) StartCoroutine(TrackMoreGame(group, api__Feedback, text));
}

// Registers the name under which Launch schedules its retry.
ENGINE_REGISTER_CLASS(MoreGameManager, engine::Behaviour) { c.Method("OnLaunch", &MoreGameManager::OnLaunch); }
