#pragma once
// What the scripted player's taps on controls share: a tap goes only to a
// control a person could tap, shown and at full size, in a popup only once
// the popup has opened, so each popup shows whole before it is answered, and
// only where nothing lies over the control's centre, so that a tap never
// lands on a popup or panel covering it.
namespace engine {
class GameObject;
}

bool ScriptedTappable(const engine::GameObject* control);
// What a tap at the control's centre would reach instead of it; none when it
// would reach the control (or a part of it).
engine::GameObject* ScriptedCover(const engine::GameObject* control);
