#pragma once
// The cross-promotion client lies above the shell: the game hands it in as
// the program starts, and the application object makes it at its creation
// and sets it up at login. Without one there is no promotion.
#include <functional>
#include <memory>
#include <string>

namespace engine {
class GameObject;
class Texture;
}  // namespace engine

struct PromotionSetup {
  using StoreAction = std::function<void(const std::string& appid)>;
  using InstallAction = std::function<void(const std::string& filePath)>;
  using FullScreenAction = std::function<void(bool fullScreenShowing)>;

  // Puts the client on the application object.
  void (*attach)(engine::GameObject* application) = nullptr;
  // Sets the client up with the device information, the app icon and the
  // platform's actions.
  void (*setUp)(const std::string& deviceInfoJson, std::shared_ptr<const engine::Texture> appIcon,
                StoreAction presentStoreProductView, InstallAction installApk,
                FullScreenAction fullScreenShowing) = nullptr;

  static const PromotionSetup& installed() { return sInstalled; }
  // Returns true, so that a static initialiser can hand it in.
  static bool Install(const PromotionSetup& setup) {
    sInstalled = setup;
    return true;
  }

 private:
  static PromotionSetup sInstalled;
};

inline PromotionSetup PromotionSetup::sInstalled{};
