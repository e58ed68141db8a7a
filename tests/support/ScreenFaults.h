#pragma once
// What a person would read as a broken screen in what the canvases draw now:
//  - overlap: two visible texts whose ink overlaps, or a visible text and a
//    visible image that overlap where the image is not the text's background
//    nor a mark (below), unless tweens that end move both (a counter
//    popping over its burst);
//  - cut text: a text whose lines, laid out whole (no line dropped), do not
//    fit its box (too many lines, or a line wider than the box);
//  - off screen: a graphic partly outside the screen (the pictures wait for
//    what slides in, so one still on its way is judged as it is drawn);
//  - across a border: a graphic over the border of a panel (an image whose
//    sprite has nine-slice borders and whose middle is opaque) that is
//    neither inside nor outside it, unless the two are parts of one widget
//    (their nearest common ancestor is smaller than the screen: a badge on
//    its button's corner, a close button on its panel), or it is a mark (an
//    image clear in the middle, as the aim's frames and rings, lies over
//    what it marks);
//  - blank: an opaque flat image (one colour all over; not a line nor a
//    filled meter) with nothing drawn on it, or a button with neither a
//    label nor an icon on it (one that takes presses; a backdrop tapped to
//    go on needs none);
//  - faint: a text on an opaque background at a contrast below 3:1 (the
//    text's colour, or its outline's, against the background's colour under
//    it; luminance contrast as the web's accessibility guidelines count it).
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
// them.
#include <string>
#include <vector>

// One line per fault, naming the graphics by their paths and boxes on the
// screen (and a text by what it reads).
std::vector<std::string> ScreenFaults();
