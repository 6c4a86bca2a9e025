#pragma once

namespace inkfly {

class FlowSolver;

// A short-lived object that acts on a flow: the blast ring of a hit, the ink rings of
// the one-player game. Its owner updates it once per step, asks isFinished() and
// deletes it when that is true. What is shown of it is the drawing's business
// (draw/DuelDrawing.h): a blast is drawn as a fading band, a ring only by its ink.
class Effect {
 public:
  // The owner deletes a finished effect, and any left over with itself.
  virtual ~Effect() = default;

  // Advances it one game step, acting on the owner's flow.
  virtual void update(FlowSolver& flow) = 0;

  // True once the effect has run its course.
  virtual bool isFinished() = 0;
};

}  // namespace inkfly
