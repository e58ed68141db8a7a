#pragma once
// The texts of the shell's screens come from the game's string table, which
// lies above the shell: the game data installs the lookups as the program
// starts, and the shell's widgets call them. Without them a screen keeps its
// layout texts.
#include <string>
#include <string_view>

namespace engine {
class GameObject;
}

struct ScreenTexts {
  // Fills the fixed texts of a screen's subtree.
  void (*localize)(engine::GameObject* root) = nullptr;
  // The text of a key.
  std::string (*text)(std::string_view key) = nullptr;

  static void Localize(engine::GameObject* root) {
    if (sInstalled.localize) sInstalled.localize(root);
  }
  static std::string Text(std::string_view key) { return sInstalled.text ? sInstalled.text(key) : std::string(); }
  // Returns true, so that a static initialiser can install them.
  static bool Install(const ScreenTexts& texts) {
    sInstalled = texts;
    return true;
  }

 private:
  static ScreenTexts sInstalled;
};

inline ScreenTexts ScreenTexts::sInstalled{};
