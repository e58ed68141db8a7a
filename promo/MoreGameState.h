#pragma once
// The life of an ad group: fetched and downloaded while Processing, ready
// once Completed, shown while Displaying, fetched again from Waiting.
enum class MoreGameState { None = 0, Waiting = 1, Processing = 2, Completed = 3, Displaying = 4 };
