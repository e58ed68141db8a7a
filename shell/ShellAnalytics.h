#pragma once
// The analytics events the shell sends itself; the game's own go through
// GameManager::Track.
namespace ShellAnalytics {

inline constexpr const char* kSystemInfo = "orbis_system_info";  // the device report, once at start-up
inline constexpr const char* kGameRunTime = "Event_GameRunTime";  // the play time, every 30 s

}  // namespace ShellAnalytics
