#pragma once
// Reports the play time as the analytics event "Event_GameRunTime" every
// 30 s, on focus loss and on quit. Time without focus is not counted.
#include "engine/core/Behaviour.h"

class OnlineTime : public engine::Behaviour {
 public:
  static constexpr float minRequestInterval = 30;

  // Real time since start-up at the last report or focus gain.
  float mLastRecordTime = 0;

  void Awake() override;
  void OnApplicationFocus(bool focus) override;
  void OnApplicationQuit() override;

 private:
  void OnTick();
  void Report();
};
