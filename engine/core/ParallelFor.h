#pragma once
// Runs independent pieces of one job on several threads at once, the
// calling thread among them, and returns when every piece is done. For work
// that splits into parts touching disjoint data (the bands of a picture).
#include <functional>

namespace engine {

// Calls piece(i) once for each i in [0, count), on at most `threads`
// threads (fewer on a machine with fewer cores); pieces are taken in
// order, each by the first thread free. An exception from a piece ends the
// call with that exception once every thread has stopped.
void ParallelFor(int count, int threads, const std::function<void(int)>& piece);

}  // namespace engine
