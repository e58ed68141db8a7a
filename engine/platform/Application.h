#pragma once
// Static reading of the current engine's application info and settings.
#include <string>

#include "engine/platform/DeviceInfo.h"

namespace engine {

class Application {
 public:
  static RuntimePlatform platform();
  static bool isMobilePlatform();
  static const std::string& identifier();
  static const std::string& version();
  static const std::string& productName();
  static const std::string& companyName();
  static SystemLanguage systemLanguage();
  static const std::string& persistentDataPath();

  // The frame rate the desktop edition runs at; -1 for the platform's default.
  static int targetFrameRate();
  static void SetTargetFrameRate(int framesPerSecond);

  // False from a delivered focus loss until the next focus gain.
  static bool isFocused();
  // Hands a web or store address to the platform's opener.
  static void OpenURL(const std::string& url);
  // Runs the quit hooks at the end of this frame; the frame loop then stops.
  static void Quit();
  // A quit asked from outside the game (a signal, the system closing the
  // application): async-signal-safe, callable from any thread. Every wait
  // of the engine's gives up once it is raised, so the quit path runs at once.
  static void RequestQuit() noexcept;
  static bool quitRequested() noexcept;
  static void ClearQuitRequest() noexcept;
};

}  // namespace engine
