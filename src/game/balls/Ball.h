#pragma once

#include "game/base/Vector2.h"

namespace inkfly {

class SoloMode;
struct Link;

// A hazard of the one-player game: a small object that rides the flow, stirs it and
// pours the balls' (negative) ink. The player destroys it by covering it with
// positive ink. The scene owns its balls in its ball list and, each tick, asks every
// ball in list order isDestroyed(); a destroyed ball is scored and deleted, any other
// is offered links to the balls it touches and then updated.
//
// A ball waits `delay` seconds after it is spawned before it acts: until then it
// neither moves nor is shown nor can be destroyed, but it is in the list and can be
// linked. Each kind is shown by draw/BallDrawing.h from its public state.
class Ball {
 public:
  Ball(float x, float y);

  // The scene deletes a ball when it removes it, and the remaining ones with itself.
  virtual ~Ball() = default;

  // Called by the scene's ball loop once per tick for a ball not destroyed.
  virtual void update(SoloMode& scene) = 0;

  // Read by the scene for contacts, links, rewards and spawn weights.
  virtual Vector2 position() const;

  // Called by the scene's link step to hold linked balls together.
  virtual void setPosition(float x, float y);

  // True once the spawn delay has run out.
  virtual bool isActive() const;

  // Asked by the scene at the start of the ball's turn in every tick; true means the
  // ball is removed now. Default: the ink kill test.
  virtual bool isDestroyed(SoloMode& scene);

  // Asked for a destroyed ball: true when its removal is the player's kill, so the
  // scene releases a reward effect at it.
  virtual bool burstsOnDeath() const;

  // Asked for a destroyed ball: its score value, before the combo multiplier.
  virtual int points() const;

  // Seconds of activity.
  virtual float age() const;

  // Asked by the scene when `other` has come closer than 8 units and no link joins
  // the two yet; the scene links them only if both agree.
  virtual bool acceptLink(Ball& other, const Link& link, SoloMode& scene);

  float x, y;
  float delay;  // seconds left before the ball becomes active
  float age_;   // seconds of activity; read through age()

 protected:
  // The first two steps of every update: the spawn delay counts down; returns false
  // while it is still running, and the update then ends.
  bool countDown();
  // Puts the centre back into the play area, x in [20, 279] and y in [20, 204].
  void clampToPlayArea();
  // The usual start of an update: count down, then (once active) age and clamp.
  // Returns false while the ball is still waiting.
  bool startUpdate();
};

// Seconds a new ball waits before it acts.
constexpr float kSpawnDelay = 0.3f;

}  // namespace inkfly
