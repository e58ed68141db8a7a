#pragma once
// What a hero coming down from a turret or a spring board leaves: a splash
// in its colour just ahead, paint on the floor there and under it, and the
// landing sound.
class Player;

namespace BehaviorWorkflow {

void PlayHeroLanding(Player* hero);

}  // namespace BehaviorWorkflow
