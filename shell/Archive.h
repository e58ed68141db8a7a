#pragma once
// Typed key storage of the framework classes: an installed IArchive, else the
// engine's preferences store (bools as int 1/0). A number is read in the
// sense its reader names, as the engine's store reads it (see
// engine/platform/StoredNumbers.h): there is no read without a range.
#include <string>

#include "engine/core/ValueRange.h"
#include "shell/IArchive.h"

class Archive {
 public:
  static void SetArchiveInterface(IArchive* archive) { archiveInterface = archive; }

  static float GetFloat(const std::string& key, float defaultValue, const engine::ValueRange<float>& range);
  static int GetInt(const std::string& key, int defaultValue, const engine::ValueRange<int>& range);
  // A stored int 1 or 0; anything else reads as the default.
  static bool GetBool(const std::string& key, bool defaultValue = false);
  static std::string GetString(const std::string& key);
  static std::string GetString(const std::string& key, const std::string& defaultValue);
  static void SetFloat(const std::string& key, float value);
  static void SetInt(const std::string& key, int value);
  static void SetString(const std::string& key, const std::string& value);
  static void SetBool(const std::string& key, bool value);
  static void DeleteAll();
  static void DeleteKey(const std::string& key);
  static bool HasKey(const std::string& key);
  static void Save();

  static IArchive* archiveInterface;
};
