#pragma once

#include <vector>

namespace inkfly {

class FlowSolver;
struct Firefly;

// A faint green speck of the duel. It slides down the slope of the ink's magnitude,
// towards where ink is weakest (so towards where red and blue meet and cancel), and
// charges a firefly that touches it.
struct Mote {
  // One step of its own motion: a third of a unit down the slope of |ink|. Returns
  // false, without moving, when the four cells around it show no slope at all; the
  // mote then has nowhere to go and the duel removes it.
  bool drift(const FlowSolver& flow);

  float x = 0.0f;
  float y = 0.0f;
};

// The duel's motes in order of spawning. A vector rather than a linked list so that a
// step allocates nothing once it has room; the order is kept all the same.
using MoteList = std::vector<Mote>;

// The duel's mote step, run after the fireflies have moved: every mote drifts and is
// taken by a firefly within 9 units (charging it) or lost outside the play area; then
// new motes appear, five every three steps, each wearing away a sixth of the ink of
// one random cell. Draws the game's generator four times per new mote.
void updateMotes(MoteList& motes, float& moteBudget, Firefly& red, Firefly& blue, FlowSolver& flow);

}  // namespace inkfly
