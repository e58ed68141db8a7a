#pragma once
// The desktop edition's native platform library: answers every static call
// of "com.tovgame.UBridge" as the phone's library would. Ads are always
// available and play over a few frames (show, then for rewarded ads the
// reward, then hide), and every kClickEveryAds-th ad is tapped halfway
// through, as a person now and then taps one; login succeeds; key-values stay in memory; the device
// information holds only non-personal properties; the app tag and channel
// come from the settings ("desktop.appTag", "desktop.channel"). Every
// analytics event is appended with its parameters unpacked to
// "analytics.jsonl" in the persistent data folder and printed to stdout.
//
// A call whose arguments do not fit the method's Java signature throws as
// Java would, so the bridge reports it.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/platform/NativeLibrary.h"

class DesktopNativeLibrary : public engine::NativeLibrary {
 public:
  static constexpr const char* kClassName = "com.tovgame.UBridge";
  static constexpr const char* kAnalyticsFile = "analytics.jsonl";
  // Frames from the show request to the show message, and from the show to the end of an ad.
  static constexpr int kShowDelayFrames = 1;
  static constexpr int kAdLengthFrames = 30;
  static constexpr int kClickEveryAds = 5;

  DesktopNativeLibrary();

  engine::JavaValue CallStatic(const std::string& className, const std::string& method,
                               const std::vector<engine::JavaValue>& args) override;
  engine::JavaValue CallInstance(const std::string& objectName, const std::string& method,
                                 const std::vector<engine::JavaValue>& args) override;

  // Sends the messages that are due; run once a frame.
  void OnFrame();

  const std::map<std::string, std::string>& keyValues() const { return keyValues_; }
  // The packed parameters "k#%#v#%#..." as key-value pairs, in order.
  static std::vector<std::pair<std::string, std::string>> UnpackParameters(const std::string& packed);
  // Hands every analytics line written to an observer as well (none: no one).
  static void SetTrackObserver(std::function<void(const std::string& line)> observer);
  // The analytics lines the file took, and those it refused, since the process state was last reset.
  static int writtenLines();
  static int unwrittenLines();
  // What the analytics file is when it refused them for not being a file
  // of its own (a FIFO, a link...), else empty.
  static const std::string& refusal();

 private:
  using Method = std::function<engine::JavaValue(const std::vector<engine::JavaValue>&)>;
  struct Pending {
    int64_t dueFrame;
    std::string method;
    std::string text;
  };

  void Bind(std::string name, std::vector<std::string> signature, Method method);
  void Later(int frames, std::string method, std::string text = {});
  void PlayAd(bool rewarded);
  // Appends the event line to the analytics file and prints it.
  static void Track(const std::string& line);
  void SaveAppIcon(const std::string& filepath) const;
  static std::string DeviceInformation();

  struct Binding {
    std::vector<std::string> signature;  // Java type names of the arguments
    Method call;
  };
  std::map<std::string, Binding> methods_;
  std::map<std::string, std::string> keyValues_;
  std::vector<Pending> pending_;
  int adsPlayed_ = 0;
};

// Registers the library with the current engine and drives it every frame.
void InstallDesktopNativeLibrary();
