/*
 * Measures real time in stretches and sends each one as an analytics event. The timer, focus loss
 * and quit all end in Report, which takes the time since mLastRecordTime and moves that mark to
 * now, so no stretch is counted twice. Gaining focus only moves the mark, which drops whatever
 * passed since the last report.
 */
#include "shell/OnlineTime.h"

#include "engine/core/ClassRegistry.h"
#include "engine/core/GameObject.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"
#include "shell/ABTestManager.h"
#include "shell/ShellAnalytics.h"
#include "shell/TovApplication.h"

void OnlineTime::Awake() {
  mLastRecordTime = engine::Time::realtimeSinceStartup();
  InvokeRepeating("OnTick", minRequestInterval, minRequestInterval, [this] { OnTick(); });
}

void OnlineTime::OnApplicationFocus(bool focus) {
  if (focus)
    mLastRecordTime = engine::Time::realtimeSinceStartup();
  else
    Report();
}

void OnlineTime::OnApplicationQuit() { Report(); }

void OnlineTime::OnTick() { Report(); }

void OnlineTime::Report() {
  const float now = engine::Time::realtimeSinceStartup();
  const float elapsed = now - mLastRecordTime;
  // Moved before the bridge check, so a stretch that cannot be reported is dropped and not added
  // to the next one.
  mLastRecordTime = now;
  TovApplication* bridge = GetComponent<TovApplication>();
  if (!bridge) {
    engine::Log::Warning("play time of {}s not reported: no bridge on '{}'", elapsed, name());
    return;
  }
  AnalyticsParams parameters;
  parameters.Set("time", elapsed);
  parameters.Set("AppTag", bridge->appTag());
  parameters.Set("ABT", ABTestManager::abtValue());
  bridge->AnalyticsCustom(ShellAnalytics::kGameRunTime, TovApplication::Parameters(std::move(parameters)));
}

ENGINE_REGISTER_CLASS(OnlineTime, engine::Behaviour) {}
