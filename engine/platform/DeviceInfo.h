#pragma once
// What the engine knows of the device it runs on and of the application.
// Plain data: the desktop edition runs with the defaults below (a portrait
// phone screen on a capable device); tests replace it per engine through
// Device::Set.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "engine/core/Rect.h"

namespace engine {

enum class RuntimePlatform { LinuxPlayer, WindowsPlayer, OSXPlayer, Android, IPhonePlayer };

// The platform as the engine names it ("Android", "LinuxPlayer" ...).
std::string_view RuntimePlatformName(RuntimePlatform platform);

enum class SystemLanguage {
  Afrikaans, Arabic, Basque, Belarusian, Bulgarian, Catalan, Chinese, Czech, Danish, Dutch,
  English, Estonian, Faroese, Finnish, French, German, Greek, Hebrew, Hungarian, Icelandic,
  Indonesian, Italian, Japanese, Korean, Latvian, Lithuanian, Norwegian, Polish, Portuguese,
  Romanian, Russian, SerboCroatian, Slovak, Slovenian, Spanish, Swedish, Thai, Turkish,
  Ukrainian, Vietnamese, ChineseSimplified, ChineseTraditional, Unknown,
};

// The language's value name ("ChineseSimplified", "Japanese" ...).
std::string_view SystemLanguageName(SystemLanguage language);

struct DeviceInfo {
  RuntimePlatform platform = RuntimePlatform::LinuxPlayer;
  SystemLanguage systemLanguage = SystemLanguage::English;

  // The application.
  std::string identifier = "com.tovgame.shooter";  // bundle id
  std::string version = "1.0.0";
  std::string productName = "Shooter";
  std::string companyName = "Tovgame";
  std::string persistentDataPath;  // empty: the engine config's folder

  // The screen, in pixels; the safe area has its origin at the bottom left.
  int screenWidth = 1080;
  int screenHeight = 1920;
  float screenDpi = 420;
  Rect safeArea{0, 0, 1080, 1920};

  // The device. Memory sizes are in MB; fixed values keep runs reproducible
  // (they place the desktop on the highest performance tier).
  std::string deviceUniqueIdentifier = "desktop-0000000000000000";
  std::string deviceModel = "Desktop";
  std::string deviceName = "desktop";
  std::string operatingSystem = "Linux";
  std::string processorType = "Headless CPU";
  int processorCount = 8;
  int processorFrequency = 2400;  // MHz
  int systemMemorySize = 8192;
  std::string graphicsDeviceName = "Headless Renderer";
  std::string graphicsDeviceVendor = "Headless";
  int graphicsDeviceVendorID = 0;
  int graphicsMemorySize = 6144;

  // Every device property (not the application's or the screen's) with a
  // value, as name and text, in the order above; for device reports.
  std::vector<std::pair<std::string, std::string>> SystemProperties() const;
};

}  // namespace engine
