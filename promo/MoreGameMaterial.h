#pragma once
// The texts and media of one ad, read from its "material" object.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/core/Json.h"
#include "promo/FileRes.h"

class MoreGameMaterial {
 public:
  // Throws MoreGameAdReader::Error naming what is malformed.
  explicit MoreGameMaterial(const engine::Json& material);

  // The first media file not in the cache, in this order: the video, the
  // images in list order, the ending background, the icon. None when all are there.
  const FileRes* GetMissingRes() const;
  // Every media file named, in that same order.
  std::vector<const FileRes*> Files() const;

  std::vector<FileRes> images;
  std::optional<FileRes> endingBackground;
  std::optional<FileRes> video;
  std::optional<FileRes> icon;
  int64_t adId = 0;
  std::string title;
  std::string description;
  double endingStar = 0;
  std::optional<std::string> endingComments;
  std::optional<std::string> buttonTextInitial;
  std::optional<std::string> buttonTextDownloading;
  std::optional<std::string> buttonTextCompleted;
};
