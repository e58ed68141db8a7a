#pragma once
// An in-memory key-value store held as one JSON object; nothing persists it.
#include <string>

#include <nlohmann/json.hpp>

#include "engine/core/ValueRange.h"

class TovPlayerPrefs {
 public:
  // Getters read a value only in the kind its setter wrote (a finite real
  // number for GetFloat, a 32-bit integer for GetInt, a string for
  // GetString); a value of another kind (possible after Serialize) gives the
  // default. A number is read in the sense its reader names, as the engine's
  // store reads it (see engine/platform/StoredNumbers.h).
  static float GetFloat(const std::string& key, float defaultValue, const engine::ValueRange<float>& range);
  static int GetInt(const std::string& key, int defaultValue, const engine::ValueRange<int>& range);
  static std::string GetString(const std::string& key, const std::string& defaultValue = "");
  static void SetFloat(const std::string& key, float value);
  static void SetInt(const std::string& key, int value);
  static void SetString(const std::string& key, const std::string& value);
  static bool HasKey(const std::string& key);
  static void DeleteKey(const std::string& key);
  static void Clear();
  static std::string ToJson();
  // A text that is not a JSON object leaves the store empty.
  static void Serialize(const std::string& json);
  static void Serialize(const nlohmann::json& jsonData);

  static nlohmann::json sJsonRoot;
};
