#pragma once
// The text-table loader. The first lookup in any table hands every table
// its text (once per process); each table then parses on its own first
// lookup. The string table's asset is chosen from the system language.
//
// A table given its text with SetSerializeCsv before the texts are handed
// out gets the asset's text in its place: call Initialize first.
#include <string>
#include <string_view>

class ConfigManager {
 public:
  // Hands every table its text, once per process.
  static void Initialize();
  // Hands the texts out again (the language is chosen again); every table
  // parses anew on its next lookup. Rows parsed before stay valid.
  static void Reset();

  // The text of the table asset of that bare name at the root of the
  // resources; empty, with a warning, when there is none.
  static std::string GetConfigText(const std::string& name);

  // The string table's asset for a system language as the engine names it:
  // any name containing "chinese" (in any letter case) gives
  // "StringTemplate_Chinese", "Japanese" gives "StringTemplate_Japanese",
  // every other language "StringTemplate".
  static std::string StringTemplateName(std::string_view systemLanguage);
  // The device's system language.
  static std::string SystemLanguage();

 private:
  static void Clear();

  static bool sInitialized;
  static const bool kResetRegistered;
};
