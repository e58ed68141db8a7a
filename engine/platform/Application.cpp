/*
 * Forwards static calls to the current engine and its Device, so the answers change with the
 * engine that is current. The quit request from outside is the exception: it lives in one atomic
 * flag and touches no engine, which lets a signal handler raise it.
 */
#include "engine/platform/Application.h"

#include <atomic>

#include "engine/platform/Device.h"

namespace engine {
namespace {

// One flag for the whole process, not one per engine; once raised it stays so until
// ClearQuitRequest.
std::atomic<bool> sQuitRequested = false;
static_assert(std::atomic<bool>::is_always_lock_free, "a signal handler may only touch a lock-free atomic");

}  // namespace

RuntimePlatform Application::platform() { return Device::Info().platform; }
bool Application::isMobilePlatform() {
  const RuntimePlatform p = platform();
  return p == RuntimePlatform::Android || p == RuntimePlatform::IPhonePlayer;
}
const std::string& Application::identifier() { return Device::Info().identifier; }
const std::string& Application::version() { return Device::Info().version; }
const std::string& Application::productName() { return Device::Info().productName; }
const std::string& Application::companyName() { return Device::Info().companyName; }
SystemLanguage Application::systemLanguage() { return Device::Info().systemLanguage; }
const std::string& Application::persistentDataPath() { return Device::Info().persistentDataPath; }

int Application::targetFrameRate() { return Device::Current().targetFrameRate; }
void Application::SetTargetFrameRate(int framesPerSecond) {
  // Zero and negative rates are stored as -1, so 60 stays 60 and 0 becomes -1.
  Device::Current().targetFrameRate = framesPerSecond > 0 ? framesPerSecond : -1;
}

bool Application::isFocused() { return Engine::Current().focused(); }
void Application::OpenURL(const std::string& url) { Device::Current().openedUrls.push_back(url); }
void Application::Quit() { Engine::Current().RequestQuit(); }
// Relaxed order is enough, as the flag stands alone and publishes no other data.
void Application::RequestQuit() noexcept { sQuitRequested.store(true, std::memory_order_relaxed); }
bool Application::quitRequested() noexcept { return sQuitRequested.load(std::memory_order_relaxed); }
void Application::ClearQuitRequest() noexcept { sQuitRequested.store(false, std::memory_order_relaxed); }

}  // namespace engine
