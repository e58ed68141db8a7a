#pragma once
// An in-memory key-value store held as one JSON object; nothing persists it.
#include <string>

#include <nlohmann/json.hpp>

class TovPlayerPrefs {
 public:
  // Getters read a value only in the kind its setter wrote (a real number
  // for GetFloat, an integer for GetInt, a string for GetString); a value of
  // another kind (possible after Serialize) gives the default.
  static float GetFloat(const std::string& key, float defaultValue = 0);
  static int GetInt(const std::string& key, int defaultValue = 0);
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
