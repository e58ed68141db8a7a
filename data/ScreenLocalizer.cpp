/*
 * Finds the text components under a root and swaps in the string table's text where the object's
 * name is a key. Both entries run the same walk and differ only in whether inactive objects are
 * searched.
 */
#include "data/ScreenLocalizer.h"

#include "data/tables/StringTemplate.h"
#include "engine/core/Engine.h"
#include "engine/core/Log.h"
#include "engine/ui/Text.h"

std::set<std::string> ScreenLocalizer::sMissingKeys;
// Clearing the set on a process reset lets each unknown key be warned about again.
const bool ScreenLocalizer::kResetRegistered = engine::Engine::AddProcessReset([] { sMissingKeys.clear(); });

void ScreenLocalizer::Localize(engine::GameObject* root) { Fill(root, false); }

void ScreenLocalizer::LocalizeHiddenToo(engine::GameObject* root) { Fill(root, true); }

void ScreenLocalizer::Fill(engine::GameObject* root, bool hiddenToo) {
  if (!root) return;
  for (engine::Text* text : root->GetComponentsInChildren<engine::Text>(hiddenToo)) {
    const std::string& key = text->gameObject()->name();
    if (!key.starts_with('@')) continue;
    if (const StringTemplate::Ptr row = StringTemplate::Tem(key))
      text->SetText(row->text);
    else if (sMissingKeys.insert(key).second)
      engine::Log::Warning("the text key '{}' names no row of the string table; the layout text stays", key);
  }
}
