/*
 * Answers the game's calls into Java from a table of handlers that the constructor fills, each
 * with a Java signature that CallStatic checks before the handler runs. Ads, the banner, login and
 * withdrawals only queue their replies through Later, and OnFrame, called by a small frame
 * service, sends those that have come due. Analytics calls go straight through Track to an
 * optional observer, a file and stdout. Track's counters belong to the process, not to a library
 * object, and the commit log reads one of them to place events among commits.
 */
#include "app/DesktopNativeLibrary.h"

#include <fmt/format.h>

#include <cstdio>
#include <filesystem>
#include <limits>

#include <nlohmann/json.hpp>

#include "app/DesktopPrint.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "engine/platform/Application.h"
#include "engine/platform/Device.h"
#include "engine/platform/FileStore.h"
#include "engine/platform/NativeBridge.h"
#include "engine/platform/PersistentStorage.h"
#include "engine/platform/Settings.h"
#include "engine/render/Texture.h"

namespace {

namespace fs = std::filesystem;
using engine::JavaValue;
using Args = std::vector<JavaValue>;
using OrderedJson = nlohmann::ordered_json;

// The object the native side answers.
constexpr const char* kReceiver = "__tovapplication__";
constexpr const char* kDefaultAppTag = "zo_an";
constexpr const char* kDefaultChannel = "android_googleplay";
// Runs during static initialization, so both names are already declared when the command line is
// parsed and --set is checked against the declared settings.
const bool kSettingsDeclared =
    engine::Settings::Declare("desktop.appTag", std::string("the desktop library's app tag (\"") + kDefaultAppTag + "\")") &&
    engine::Settings::Declare("desktop.channel",
                              std::string("the desktop library's channel (\"") + kDefaultChannel + "\")");

const std::string& Text(const Args& args, size_t i) { return std::get<std::string>(args[i]); }

// Types have to match by name, with no widening of numbers. A null passes for a String, as any
// Java reference may be null, but not for a boolean, int or long.
bool Fits(const JavaValue& value, const std::string& type) {
  const std::string_view got = engine::JavaTypeName(value);
  return got == type || (type == "String" && got == "null");
}

// Drives the library from the frame loop, after the bridge has delivered
// this frame's messages, so what it sends arrives in the next frame.
class DesktopNativeFrames final : public engine::EngineService {
 public:
  static constexpr engine::ServiceSlot kSlot = engine::ServiceSlot::NativeLibrary;
  // Held weakly, so the service does not keep the library alive by itself; once the last owner
  // lets go, OnDeliver does nothing.
  std::weak_ptr<DesktopNativeLibrary> library;
  void OnDeliver() override {
    if (auto l = library.lock()) l->OnFrame();
  }
};

}  // namespace

DesktopNativeLibrary::DesktopNativeLibrary() {
  // Stock handlers for calls that need no work here: they ignore their arguments, but CallStatic
  // still checks those against the signature.
  auto none = [](const Args&) { return JavaValue(); };
  auto yes = [](const Args&) { return JavaValue(true); };
  auto no = [](const Args&) { return JavaValue(false); };

  // The name "activity" is the one CallInstance accepts, so the two have to change together or
  // calls on the returned object would throw.
  Bind("GetAppActivity", {}, [](const Args&) { return JavaValue(engine::JavaObjectRef{"activity"}); });
  Bind("GetChannel", {}, [](const Args&) { return JavaValue(engine::Settings::Get("desktop.channel", kDefaultChannel)); });
  Bind("GetTag", {}, [](const Args&) { return JavaValue(engine::Settings::Get("desktop.appTag", kDefaultAppTag)); });
  Bind("GetUDID", {}, [](const Args&) { return JavaValue(engine::Device::Info().deviceUniqueIdentifier); });
  Bind("GetDeviceInformation", {}, [](const Args&) { return JavaValue(DeviceInformation()); });
  Bind("IsDebug", {}, no);

  // The reply is queued and not sent from inside the call, so the game gets it in a later frame,
  // after ShowBanner has returned.
  Bind("ShowBanner", {"boolean", "String"}, [this](const Args&) {
    Later(kShowDelayFrames, "callback_bannerWasShowed");
    return JavaValue();
  });
  Bind("HideBanner", {}, none);
  Bind("SetBannerVisible", {"boolean"}, none);
  Bind("IsInterstitialAdAvailableForTag", {"String"}, yes);
  Bind("ShowInterstitialAdForTag", {"String"}, [this](const Args&) {
    PlayAd(false);
    return JavaValue();
  });
  Bind("IsIncentivizedAdAvailableForTag", {"String"}, yes);
  Bind("ShowIncentivizedAdForTag", {"String"}, [this](const Args&) {
    PlayAd(true);
    return JavaValue();
  });
  Bind("IsNativeAdReady", {}, yes);
  Bind("ShowNativeAd", {"String", "int"}, none);
  Bind("HideNativeAd", {}, none);
  Bind("ShowAdDebugger", {}, none);
  Bind("TapticImpactLight", {}, none);
  Bind("TapticImpactMedium", {}, none);
  Bind("TapticImpactHeavy", {}, none);

  Bind("AnalyticsCustom", {"String", "String"}, [](const Args& args) {
    // The params stay null when the argument is a Java null, and become an empty object when it is
    // an empty string. The ordered JSON type keeps "event" ahead of "params" in the line.
    OrderedJson line{{"event", Text(args, 0)}, {"params", nullptr}};
    if (const auto* packed = std::get_if<std::string>(&args[1])) {
      line["params"] = OrderedJson::object();
      // Assigning by key means that a repeated parameter name keeps its last value.
      for (const auto& [key, value] : UnpackParameters(*packed)) line["params"][key] = value;
    }
    Track(line.dump());
    return JavaValue();
  });
  Bind("AnalyticsCustomSingleParam", {"String", "String"}, [](const Args& args) {
    Track(OrderedJson{{"event", Text(args, 0)}, {"param", Text(args, 1)}}.dump());
    return JavaValue();
  });
  Bind("AnalyticsCustomWithEventToken", {"String", "String"}, [](const Args& args) {
    Track(OrderedJson{{"event", Text(args, 0)}, {"token", Text(args, 1)}}.dump());
    return JavaValue();
  });

  Bind("SetKeyValue2NativeCode", {"String", "String"}, [this](const Args& args) {
    keyValues_[Text(args, 0)] = Text(args, 1);
    return JavaValue();
  });
  Bind("GetKeyValueFromNativeCode", {"String"}, [this](const Args& args) {
    const auto found = keyValues_.find(Text(args, 0));
    // An unknown key gives a default JavaValue, not an empty string, so the game can tell "never
    // set" from "set to nothing".
    return found == keyValues_.end() ? JavaValue() : JavaValue(found->second);
  });

  Bind("Login", {}, [this](const Args&) {
    Later(kShowDelayFrames, "callback_loginSucceed", "desktop login");
    return JavaValue();
  });
  Bind("QuitApp", {}, [](const Args&) {
    engine::Application::Quit();
    return JavaValue();
  });
  Bind("RateByUrl", {}, none);
  Bind("Share", {"String", "String"}, none);
  Bind("SendEmail", {"String", "String", "String"}, none);
  Bind("WritePasteboard", {"String"}, none);
  Bind("IsLeaderboardSupported", {}, no);
  Bind("ReportScoreToLeaderboard", {"long", "String"}, none);
  Bind("ShowLeaderboard", {}, none);
  // Answers with the failure message, after the same delay as the other replies, whatever the
  // amounts are.
  Bind("Withdraw", {"int", "int"}, [this](const Args&) {
    Later(kShowDelayFrames, "callback_withdrawFailed", "withdrawals are not available on the desktop");
    return JavaValue();
  });
  Bind("SaveAppIcon2Png", {"String"}, [this](const Args& args) {
    SaveAppIcon(Text(args, 0));
    return JavaValue();
  });
  Bind("InstallApk", {"String"}, none);
}

void DesktopNativeLibrary::Bind(std::string name, std::vector<std::string> signature, Method method) {
  // Binding a name again replaces the earlier entry, so a method has one signature here and Java
  // overloads cannot be expressed.
  methods_[std::move(name)] = {std::move(signature), std::move(method)};
}

JavaValue DesktopNativeLibrary::CallStatic(const std::string& className, const std::string& method, const Args& args) {
  if (className != kClassName) throw engine::JavaException("java.lang.ClassNotFoundException: " + className);
  const auto found = methods_.find(method);
  // The size is compared before the loop indexes the signature, and the loop's test of fits keeps
  // found from being used when the method is unknown. A wrong name, a wrong count and a wrong type
  // thus all end in the same NoSuchMethodError, as they do in Java, where the signature is part of
  // the lookup.
  bool fits = found != methods_.end() && found->second.signature.size() == args.size();
  for (size_t i = 0; fits && i < args.size(); ++i) fits = Fits(args[i], found->second.signature[i]);
  if (!fits) throw engine::JavaException("java.lang.NoSuchMethodError: " + className + "." + method);
  return found->second.call(args);
}

// The activity's methods are the app's own; none of them answers anything here.
JavaValue DesktopNativeLibrary::CallInstance(const std::string& objectName, const std::string& method, const Args&) {
  if (objectName != "activity") throw engine::JavaException("java.lang.NullPointerException: " + objectName);
  engine::Log::Info("desktop activity: {} has no effect here", method);
  return JavaValue();
}

// Counts from the current frame: with frames at 1, a call made in frame 100 is due in frame 101.
void DesktopNativeLibrary::Later(int frames, std::string method, std::string text) {
  pending_.push_back({engine::Time::frameCount() + frames, std::move(method), std::move(text)});
}

// Queues the whole life of an ad at once. Asked for in frame 100, it shows in 101, is clicked in
// 116 (1 + 30 / 2 frames on) if it is a fifth ad, pays its reward in 131 and hides in 132. The
// extra frame before hiding keeps the reward ahead of it. Plain and rewarded ads share the one
// counter for clicks.
void DesktopNativeLibrary::PlayAd(bool rewarded) {
  Later(kShowDelayFrames, "callback_didShowAdWithTag");
  if (++adsPlayed_ % kClickEveryAds == 0) Later(kShowDelayFrames + kAdLengthFrames / 2, "callback_didClickAdWithTag");
  if (rewarded) Later(kShowDelayFrames + kAdLengthFrames, "callback_didCompleteAdWithTag");
  Later(kShowDelayFrames + kAdLengthFrames + 1, "callback_didHideAdWithTag");
}

// The due messages are first moved out of pending_ and sent only afterwards, so anything a send
// sets off may call Later without changing the vector while it is being walked. Messages due
// together go out in the order they were queued, and one whose frame was passed over still goes
// out, because the test is "due by now" and not "due exactly now".
void DesktopNativeLibrary::OnFrame() {
  const int64_t now = engine::Time::frameCount();
  std::vector<Pending> due;
  std::erase_if(pending_, [&](Pending& p) {
    if (p.dueFrame > now) return false;
    due.push_back(std::move(p));
    return true;
  });
  for (Pending& p : due) engine::NativeBridge::SendMessage(kReceiver, std::move(p.method), std::move(p.text));
}

// Splits at each "#%#", then pairs the pieces up. "level#%#3#%#ok" gives the pieces level, 3 and
// ok, and so the pairs (level, 3) and (ok, empty): a last key without a value is kept. An empty
// string gives no pairs at all.
std::vector<std::pair<std::string, std::string>> DesktopNativeLibrary::UnpackParameters(const std::string& packed) {
  std::vector<std::string> pieces;
  if (!packed.empty()) {
    size_t start = 0;
    for (size_t at = packed.find("#%#"); at != std::string::npos; at = packed.find("#%#", start)) {
      pieces.push_back(packed.substr(start, at - start));
      // Skips the three characters of the separator.
      start = at + 3;
    }
    // The rest after the last separator is a piece even when it is empty, so "a#%#" still gives a
    // with an empty value.
    pieces.push_back(packed.substr(start));
  }
  std::vector<std::pair<std::string, std::string>> out;
  for (size_t i = 0; i < pieces.size(); i += 2) out.emplace_back(pieces[i], i + 1 < pieces.size() ? pieces[i + 1] : "");
  return out;
}

namespace {
// A static inside a function is built at its first use, so the observer can be set or read
// whatever the order in which the files' globals are initialized.
std::function<void(const std::string&)>& TrackObserver() {
  static std::function<void(const std::string&)> observer;
  return observer;
}
int sWrittenLines = 0;
int sUnwrittenLines = 0;
std::string sRefusal;
// Puts the counters and the refusal back to their starting state when the engine resets the
// process state; the observer is not touched and stays set.
const bool kResetRegistered = engine::Engine::AddProcessReset([] {
  sWrittenLines = sUnwrittenLines = 0;
  sRefusal.clear();
});
}  // namespace

int DesktopNativeLibrary::writtenLines() { return sWrittenLines; }

int DesktopNativeLibrary::unwrittenLines() { return sUnwrittenLines; }
const std::string& DesktopNativeLibrary::refusal() { return sRefusal; }

// An empty function takes the observer away, since Track tests it before calling.
void DesktopNativeLibrary::SetTrackObserver(std::function<void(const std::string& line)> observer) {
  TrackObserver() = std::move(observer);
}

void DesktopNativeLibrary::Track(const std::string& line) {
  // The observer gets the line before the append is tried, so it also sees lines that the file
  // then refuses.
  if (TrackObserver()) TrackObserver()(line);
  // One write per line, so a killed process leaves only whole lines; only to
  // a regular file of the folder with no other name (never through a link,
  // a hard link or a FIFO). A refused file is said once, by the store.
  const engine::FileStore& files = engine::PersistentStorage::Current().files();
  if (files.AppendLine(kAnalyticsFile, line)) {
    ++sWrittenLines;
  } else {
    ++sUnwrittenLines;
    // Keeps the first reason found. When the entry itself has no problem, as with a full disk, the
    // text stays empty and the next failed line asks again.
    if (sRefusal.empty())
      sRefusal = engine::FileStore::EntryProblem(files.root() / kAnalyticsFile, std::numeric_limits<uint64_t>::max())
                     .value_or("");
    if (!files.Exists(kAnalyticsFile) || files.FileSize(kAnalyticsFile))
      engine::Log::Error("analytics event not written to {}", (files.root() / kAnalyticsFile).string());
  }
  DesktopPrint(stdout, "analytics: {}\n", line);
  // Stdout may be buffered when it is a pipe or a file; flushing after each line keeps a killed
  // process from losing events already reported.
  std::fflush(stdout);
}

std::string DesktopNativeLibrary::DeviceInformation() {
  const engine::DeviceInfo& d = engine::Device::Info();
  const OrderedJson info{{"platform", engine::RuntimePlatformName(d.platform)},
                         {"operatingSystem", d.operatingSystem},
                         {"deviceModel", d.deviceModel},
                         {"processorType", d.processorType},
                         {"processorCount", d.processorCount},
                         {"systemMemorySize", d.systemMemorySize},
                         {"graphicsDeviceName", d.graphicsDeviceName},
                         {"graphicsDeviceVendor", d.graphicsDeviceVendor},
                         {"graphicsMemorySize", d.graphicsMemorySize},
                         {"screenWidth", d.screenWidth},
                         {"screenHeight", d.screenHeight},
                         {"systemLanguage", engine::SystemLanguageName(d.systemLanguage)},
                         {"bundleId", d.identifier},
                         {"appVersion", d.version}};
  return info.dump();
}

// Draws the icon (a target: rings on a dark tile) and writes it, only inside the persistent folder.
void DesktopNativeLibrary::SaveAppIcon(const std::string& filepath) const {
  const engine::FileStore& files = engine::PersistentStorage::Current().files();
  std::error_code ec;
  // Resolves links and ".." in both paths, even when the icon does not exist yet, before one is
  // taken relative to the other. With the root at /d, "/d/icons/a.png" becomes "icons/a.png",
  // while "/tmp/a.png" becomes "../tmp/a.png", which leads out of the folder and is left to
  // Resolve to judge.
  const fs::path relative = fs::weakly_canonical(filepath, ec).lexically_relative(fs::weakly_canonical(files.root(), ec));
  if (ec || relative.empty() || !files.Resolve(relative)) {
    engine::Log::Warning("the app icon is written only inside the persistent data folder");
    return;
  }
  constexpr int kSize = 64;
  engine::Texture icon(kSize, kSize);
  for (int y = 0; y < kSize; ++y)
    for (int x = 0; x < kSize; ++x) {
      const int dx = x - kSize / 2, dy = y - kSize / 2;
      // The squared distance from the centre in steps of 64, so no square root is needed. Twenty
      // pixels out, 400 / 64 is 6, and 6 % 3 is 0: red. Sixteen pixels out, 256 / 64 is 4, and 4 %
      // 3 is 1: a dark gap. From 12 up, about 28 pixels out, the tile stays dark.
      const int ring = (dx * dx + dy * dy) / 64;
      const bool red = ring < 12 && ring % 3 != 1;
      icon.SetPixel(x, y, red ? engine::Color(220 / 255.0f, 40 / 255.0f, 40 / 255.0f, 1) : engine::Color(30 / 255.0f, 34 / 255.0f, 48 / 255.0f, 1));
    }
  if (!files.WriteBytes(relative, icon.EncodePng())) engine::Log::Error("the app icon could not be written");
}

// Needs a current engine to install the service on. The bridge is handed the shared pointer while
// the service keeps only a weak one. Each call builds a new library, with no key-values, no queued
// messages and the ad count at zero.
void InstallDesktopNativeLibrary() {
  auto library = std::make_shared<DesktopNativeLibrary>();
  engine::NativeBridge::SetLibrary(library);
  engine::Engine::Current().Install<DesktopNativeFrames>().library = library;
}
