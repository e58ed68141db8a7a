#pragma once
// How far a planned path on the navigation mesh gets.
namespace engine {

// Complete: it reaches the target; partial: it ends where the mesh stops
// leading towards it; invalid: there is no mesh under an end.
enum class NavMeshPathStatus { PathComplete, PathPartial, PathInvalid };

}  // namespace engine
