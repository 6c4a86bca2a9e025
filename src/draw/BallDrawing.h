#pragma once

namespace inkfly {

class Ball;
class SoloMode;

// Shows a ball of any kind as the game sees it, from its public state, changing
// nothing; nothing while it is not active yet. Every kind is its sprite, 8 x 8 units
// centred on the ball: metal and vortex balls upright, spin and rocket balls turned to
// their heading, a horn ball with its horn toward the firefly of `game`. A spark is a
// crackle of 16 yellowish lines at the angles the game drew for this frame.
void drawBall(const Ball& ball, const SoloMode& game);

}  // namespace inkfly
