#pragma once

#include <memory>

#include "game/base/Controller.h"
#include "game/duel/Blast.h"
#include "game/duel/Firefly.h"
#include "game/duel/Mote.h"
#include "game/flow/FlowSolver.h"

namespace inkfly {

// The two-player game. A red and a blue firefly, five lives each, share one flow and
// pour their ink at each other. A firefly caught in the other's ink loses a life, a
// blast ring bursts from it and nobody can be hit for 3 s; the duel ends 31 steps
// after a side's last life. Ink of magnitude 10 in the centre cell restarts the round.
//
// The fields are public so that tests can set up a position and read the outcome of a
// step; in play only DuelMode itself writes them. The program's duel scene runs it
// and shows it (app/scenes/DuelScene.h).
class DuelMode {
 public:
  // Takes both controllers: player 1's steers red, player 2's blue.
  DuelMode(std::unique_ptr<Controller> red, std::unique_ptr<Controller> blue);
  ~DuelMode();
  DuelMode(const DuelMode&) = delete;
  DuelMode& operator=(const DuelMode&) = delete;

  // One game step of kTimeStep.
  void update();

  Firefly redFirefly;
  Firefly blueFirefly;
  float hitTimer;  // seconds of hit pause left; hits are tested only when exactly 0
  std::unique_ptr<FlowSolver> flow;
  std::unique_ptr<Blast> blast;  // the ring of the latest hit, while the pause lasts
  MoteList motes;
  float moteBudget = 0.0f;
  std::unique_ptr<Controller> redController;
  std::unique_ptr<Controller> blueController;
  // Set by the step that decides the duel, 31 steps after a side's last life: that
  // step still runs and is shown, and then the duel is over.
  bool finished = false;

 private:
  // Fresh flow, both fireflies back at their corners with their lives kept, a new
  // pause, no blast. Motes and their budget stay.
  void restartRound();
  // Hit tests while the pause is over; a hit costs a life, starts a blast and a pause.
  void testHits();
};

// The duel's start data: the fireflies at their corners with zero charge and the
// given lives.
Firefly makeRedFirefly(int lives);
Firefly makeBlueFirefly(int lives);

}  // namespace inkfly
