#pragma once
// A video clip: what the engine knows of a video without decoding it, which
// is its length and its picture size. A resource of kind "video" is a small
// JSON file ".video": {"length": 12.5, "width": 640, "height": 360} (length
// in seconds, required; the size optional). Players given a URL read the
// file it names instead, which may also be an MP4 file: its header holds
// the length and the size.
//
// (The resource is not "*.video.json": that would also list as a template.)
#include <filesystem>
#include <istream>
#include <memory>
#include <string>
#include <string_view>

#include "engine/assets/Resources.h"

namespace engine {

class VideoClip {
 public:
  VideoClip(std::string name, float length, int width, int height);

  static const ResourceKind& Kind();
  // Each throws std::runtime_error saying why the bytes or file are not a
  // video the engine can use.
  static std::shared_ptr<const VideoClip> FromMetadata(std::string name, std::string_view json);
  // JSON metadata or MP4, told apart by their first bytes. Reads only the
  // header of an MP4, wherever it sits in the file. The clip is named after
  // the file.
  static std::shared_ptr<const VideoClip> FromFile(const std::filesystem::path& file);
  static std::shared_ptr<const VideoClip> FromStream(std::string name, std::istream& in);

  const std::string& name() const { return name_; }
  float length() const { return length_; }  // seconds, above 0
  int width() const { return width_; }      // pixels, 0 when not known
  int height() const { return height_; }

 private:
  std::string name_;
  float length_;
  int width_;
  int height_;
};

}  // namespace engine
