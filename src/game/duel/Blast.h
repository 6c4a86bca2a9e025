#pragma once

#include "game/duel/Effect.h"

namespace inkfly {

// The expanding ring of a hit (and of the one-player game's big bursts). For its
// lifetime it drags the flow inward into a clockwise swirl along the ring and drops
// ink of its sign there; it is shown as a fading band (draw/DuelDrawing.h).
class Blast : public Effect {
 public:
  Blast(float x, float y, float inkRate, float age, float lifetime, float reach, float red,
        float green, float blue);

  void update(FlowSolver& flow) override;
  bool isFinished() override;

  // The ring's radius now: it grows at a constant speed to `reach` at `lifetime`.
  float radius() const;
  // The ring's opacity now: 1 at creation, fading evenly to 0 at `lifetime`.
  float alpha() const;

  float x, y;
  float inkRate;  // ink per second at each ring point; its sign is the side
  float age;      // seconds since creation
  float lifetime;
  float reach;    // radius at the end of the lifetime
  float red, green, blue;
};

}  // namespace inkfly
