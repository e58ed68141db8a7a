#pragma once
// What a person would read as a broken layout on the screen as the canvases
// draw it now: two visible texts whose ink overlaps, or a visible text and a
// visible image that overlap where the image is not the text's background.
//
// The screen-space canvases are looked at (a world-space one, a life bar
// over a monster, is part of the world behind them). Their graphics are
// taken in the order the canvases draw them, from the last
// image that covers the whole screen (a popup's backdrop: what lies under it
// belongs to the screen behind). An image counts as a text's background when
// it is drawn before the text and holds all of the text's ink (a number on
// its badge, a label on its button); drawn over the text, or holding only a
// part of it, it spoils the text; an image an Animator moves (the tutorial's
// tapping finger) lies over what it points at by design. A text's rectangle is the box of its
// glyphs' ink, an image's that of its mesh, both clipped by the masks above
// them and the screen.
#include <string>
#include <vector>

// One line per fault, naming both graphics by their paths and boxes on
// the screen (and a text by what it reads).
std::vector<std::string> ScreenOverlaps();
