#pragma once
// How an ad is laid out and timed in its format: the splash layout, the
// video page's times and texts, and how media fill their area. Absent keys
// keep their defaults.
#include <optional>
#include <string>

#include "engine/audio/VideoAspectRatio.h"
#include "engine/core/Json.h"

class MoreGameAdFormatInfo {
 public:
  // 1 is the full-screen splash; any other value the half-screen one.
  enum class CreativeType { none = 0, mintegral = 1, admob = 2 };

  // Throws MoreGameAdReader::Error naming what is malformed.
  explicit MoreGameAdFormatInfo(const engine::Json& info);

  CreativeType creativeType = CreativeType::none;
  int duration = 0;
  int autoCloseDelay = 0;
  int closableDelay = 0;  // below 0: no skip before the end
  int rewardDelay = 0;
  int cardDelay = 0;
  // Format texts with the place-holder {0}.
  std::optional<std::string> closeTips;
  std::optional<std::string> skipTips;
  std::optional<std::string> completeTips;
  std::optional<std::string> jumpTips;
  std::optional<std::string> adTitle;
  engine::VideoAspectRatio aspectRatio = engine::VideoAspectRatio::FitInside;
};
