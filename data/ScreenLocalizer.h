#pragma once
// Fills a screen's fixed texts from the string table. Layouts hold text
// keys, not texts: a text whose object is named "@" and digits shows that
// row's text. Every screen, popup and widget runs this when it is created.
#include <set>
#include <string>

#include "engine/core/GameObject.h"

class ScreenLocalizer {
 public:
  // Every text on an active object of the subtree (the root included) whose
  // object name starts with "@" gets the text of that key. Texts under
  // inactive objects keep their layout text, and so does a key that names
  // no row (logged once per key).
  static void Localize(engine::GameObject* root);
  // The same for every text of the subtree, hidden or not: for a panel
  // whose views each show once its state needs them.
  static void LocalizeHiddenToo(engine::GameObject* root);

 private:
  static void Fill(engine::GameObject* root, bool hiddenToo);
  static std::set<std::string> sMissingKeys;
  static const bool kResetRegistered;
};
