/*
 * Turns platform and language values into their names, and lists a device's properties as name and
 * text pairs.
 */
#include "engine/platform/DeviceInfo.h"

#include <array>

namespace engine {

std::string_view RuntimePlatformName(RuntimePlatform platform) {
  switch (platform) {
    case RuntimePlatform::LinuxPlayer: return "LinuxPlayer";
    case RuntimePlatform::WindowsPlayer: return "WindowsPlayer";
    case RuntimePlatform::OSXPlayer: return "OSXPlayer";
    case RuntimePlatform::Android: return "Android";
    case RuntimePlatform::IPhonePlayer: return "IPhonePlayer";
  }
  // Reached only by a value outside the enum, such as one cast from an integer.
  return "Unknown";
}

std::string_view SystemLanguageName(SystemLanguage language) {
  // Indexed by the enum's value, so the order must match SystemLanguage: Afrikaans is 0 and
  // Unknown is 42.
  static constexpr std::array<std::string_view, 43> kNames = {
      "Afrikaans", "Arabic", "Basque", "Belarusian", "Bulgarian", "Catalan", "Chinese", "Czech", "Danish",
      "Dutch", "English", "Estonian", "Faroese", "Finnish", "French", "German", "Greek", "Hebrew",
      "Hungarian", "Icelandic", "Indonesian", "Italian", "Japanese", "Korean", "Latvian", "Lithuanian",
      "Norwegian", "Polish", "Portuguese", "Romanian", "Russian", "SerboCroatian", "Slovak", "Slovenian",
      "Spanish", "Swedish", "Thai", "Turkish", "Ukrainian", "Vietnamese", "ChineseSimplified",
      "ChineseTraditional", "Unknown"};
  // Stops the build when the enum grows without the table. It compares sizes only, so two names in
  // swapped places would pass.
  static_assert(kNames.size() == static_cast<size_t>(SystemLanguage::Unknown) + 1);
  const auto index = static_cast<size_t>(language);
  // A negative value turns into a huge size_t, so this one check covers both ends of the range.
  return index < kNames.size() ? kNames[index] : "Unknown";
}

std::vector<std::pair<std::string, std::string>> DeviceInfo::SystemProperties() const {
  std::vector<std::pair<std::string, std::string>> out;
  // An empty text is left out, while numbers are listed whatever their value: a vendor ID of 0
  // still appears as "0".
  auto text = [&out](const char* name, const std::string& value) {
    if (!value.empty()) out.emplace_back(name, value);
  };
  auto number = [&out](const char* name, int value) { out.emplace_back(name, std::to_string(value)); };
  text("deviceUniqueIdentifier", deviceUniqueIdentifier);
  text("deviceModel", deviceModel);
  text("deviceName", deviceName);
  text("operatingSystem", operatingSystem);
  text("processorType", processorType);
  number("processorCount", processorCount);
  number("processorFrequency", processorFrequency);
  number("systemMemorySize", systemMemorySize);
  text("graphicsDeviceName", graphicsDeviceName);
  text("graphicsDeviceVendor", graphicsDeviceVendor);
  number("graphicsDeviceVendorID", graphicsDeviceVendorID);
  number("graphicsMemorySize", graphicsMemorySize);
  return out;
}

}  // namespace engine
