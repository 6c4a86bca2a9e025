#pragma once

#include "game/duel/Mote.h"

namespace inkfly {

struct Firefly;
class Blast;
class Effect;
class DuelMode;

// How the duel's things look. Each function reads the game's state and never changes
// it; the modelview matrix and the OpenGL state are as they were on return, but for
// the colour and the line width.

// The firefly's sprite (red or blue by its side), 6 x 6 units, and, half-transparent,
// its steering dot.
void drawFirefly(const Firefly& firefly);

// Lives as 2 x 2 squares 3 units apart and the charge as a bar, in the side's colour,
// from (x, y) growing rightwards (direction +1) or leftwards (-1).
void drawFireflyStatus(const Firefly& firefly, float x, float y, int direction);

// Every mote as a faint green point, in list order.
void drawMotes(const MoteList& motes);

// A band brightening outwards to a sharp 1-unit rim, in the blast's colour, fading
// over its lifetime.
void drawBlast(const Blast& blast);

// An effect as it shows: a blast as its band; an ink ring shows only by its ink.
void drawEffect(const Effect& effect);

// The whole duel: the ink, both fireflies, their lives and charge in the top corners,
// the motes and the latest blast.
void drawDuel(const DuelMode& duel);

}  // namespace inkfly
