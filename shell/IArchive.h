/*
 * Defines the calls through which a caller reads and writes float, int, bool and string values by
 * string key, while the implementing class decides where they live, what a missing key reads as
 * without a default and when a write becomes lasting.
 */
#pragma once
// A replaceable storage for the framework's typed keys.
#include <string>

class IArchive {
 public:
  // Virtual, so an implementation can be deleted through an IArchive pointer.
  virtual ~IArchive() = default;
  virtual float GetFloat(const std::string& key) = 0;
  virtual float GetFloat(const std::string& key, float defaultValue) = 0;
  virtual int GetInt(const std::string& key) = 0;
  virtual int GetInt(const std::string& key, int defaultValue) = 0;
  virtual bool GetBool(const std::string& key) = 0;
  virtual bool GetBool(const std::string& key, bool defaultValue) = 0;
  virtual std::string GetString(const std::string& key) = 0;
  virtual std::string GetString(const std::string& key, const std::string& defaultValue) = 0;
  virtual void SetFloat(const std::string& key, float value) = 0;
  virtual void SetInt(const std::string& key, int value) = 0;
  virtual void SetString(const std::string& key, const std::string& value) = 0;
  virtual void SetBool(const std::string& key, bool value) = 0;
  virtual void DeleteAll() = 0;
  virtual void DeleteKey(const std::string& key) = 0;
  virtual bool HasKey(const std::string& key) = 0;
  virtual void Save() = 0;
};
