#pragma once
// What the scripted player's taps on controls share: a tap goes only to a
// control a person could tap, shown and at full size, and in a popup only
// once the popup has opened, so each popup shows whole before it is answered.
namespace engine {
class GameObject;
}

bool ScriptedTappable(const engine::GameObject* control);
