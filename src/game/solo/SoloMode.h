#pragma once

#include <cstdint>
#include <ctime>
#include <functional>
#include <list>
#include <memory>
#include <string>

#include "game/balls/Ball.h"
#include "game/base/Controller.h"
#include "game/base/Vector2.h"
#include "game/duel/Effect.h"
#include "game/duel/Firefly.h"
#include "game/flow/FlowSolver.h"
#include "game/replay/ReplayPlayer.h"
#include "game/scores/LocalScoreTable.h"
#include "game/solo/GameStats.h"
#include "game/solo/Level.h"
#include "game/solo/Link.h"

namespace inkfly {

class SpawnWeights;

// The one-player game: one red firefly, steered by one controller, survives in the
// flow while eleven levels release balls. A ball left in the player's ink is
// destroyed and scores; quick successive kills raise a combo multiplier. The first
// hit ends the game.
//
// A game is a pure function of its seed and of the steering of each tick: every
// random draw comes from the game's generator, seeded here, in the order the tick
// below makes them (the sparks' crackle, which only shows, included: the tick makes
// those draws too, so a game shown and a game played without a window draw alike).
//
// The state is public so that balls, levels, tests and tools can read it; only the
// game's own steps, the balls and the levels change it. The program's one-player scene
// runs it and shows it (app/scenes/SoloScene.h); the headless replay runner runs it
// alone.
class SoloMode {
 public:
  // A live game, recorded: `seed` is normally the clock in seconds. A game whose
  // replay file would overwrite an existing one takes the next free seed instead (see
  // ReplayRecorder::claim), so two games started in the same second never share a
  // file. The player's controller is wrapped in the replay recorder.
  SoloMode(std::unique_ptr<Controller> playerController, std::uint32_t seed);
  // A recorded game played back: seeded with the file's seed and steered by it.
  explicit SoloMode(std::unique_ptr<ReplayPlayer> player);
  // The replay of a live game is removed unless its entry went into the table.
  ~SoloMode();
  SoloMode(const SoloMode&) = delete;
  SoloMode& operator=(const SoloMode&) = delete;

  // One tick of kTimeStep, in fourteen steps (see SoloMode.cpp).
  void update();
  // The tick's last step, public so that tests can check it alone: every active spark
  // draws its crackle for the frame that shows the tick (Spark::crackle).
  void crackleSparks();

  // Level number `n` (1 to 11) of this scene, or none for any other number.
  std::unique_ptr<Level> makeLevel(int n);

  // The end of the game; runs at most once, while the game is not over yet: the
  // score table appears, and a live game offers its result to it. The offer is saved on
  // a thread of its own (the table's lock may keep it waiting), while the game goes on.
  void gameOver();
  // True once gameOver() has run.
  bool isOver() const { return over; }
  // Whether the result's fate is known: saved, not ranked, or not saved (and listed in
  // red). True for a game that offers nothing (watched, or not over).
  bool resultSettled() const;
  // Waits until the result's fate is known, and keeps the replay if it was saved.
  void settleResult();

  // Spawn operations, called by the levels.
  // A point for a new ball: a weighted reservoir choice over every whole-unit point
  // of the play area, with one draw of the generator per candidate (48,100 draws).
  Vector2 pickSpawnPoint();
  // The weight of a candidate: 0 within 50 of the firefly; more for negative ink,
  // for distance from the firefly and for distance from the nearest ball. (The pick
  // weighs all candidates at once, the same way: SpawnWeights.)
  float spawnScore(float x, float y) const;
  // The ring of the balls' ink that marks a spawn point; weaker the more ink the
  // player has put in.
  void addSpawnMarker(float x, float y);
  void spawnMetalBall(float strength);
  void spawnSpinBall(float strength);
  void spawnRocketBall(float strength);
  void spawnHornBall(float strength);
  void spawnVortexBall(float strength);
  // Two linked sparks, at (x, y) and at a picked point at least 150 away; nothing at
  // all if 51 picks find no such point.
  void spawnSparkPair(float x, float y);

  std::unique_ptr<Firefly> firefly;
  std::unique_ptr<FlowSolver> flow;
  std::list<std::unique_ptr<Ball>> balls;      // in order of creation
  std::list<std::unique_ptr<Effect>> effects;  // in order of creation
  std::list<Link> links;
  bool over = false;                  // gameOver() has run (from then on the score table is shown)
  std::unique_ptr<ScoreTable> table;  // none until gameOver()
  float hitTimer = 0.0f;
  std::int32_t score = 0;
  // The score as gameOver() found it, the one offered to the table; -1 until then.
  // Kills after it still raise `score` on screen.
  std::int32_t scoreAtGameOver = -1;
  float levelDelay = 0.0f;
  bool levelComplete = false;
  bool dead = false;
  std::int32_t combo = 1;
  float comboTimer = 0.0f;
  std::uint32_t seed = 0;
  std::unique_ptr<Controller> controller;
  bool recording = false;
  std::string replayName;  // empty when not recording
  bool keepReplay = false;
  float titleTimer = 0.0f;
  std::int32_t levelNumber = 1;
  std::unique_ptr<Level> level;  // none after the last level
  // What happened so far, counted as it happens; the game itself never reads it.
  GameStats stats;
  // The colour phase of the ink, drawn from the game's generator as the game starts
  // (uniform over [-10000, 10000]); the drawing takes it up when it first shows the
  // game and cycles the colours from there. Nothing in the game reads it again.
  float startingInkPhase = 0.0f;
  // The wall clock that dates a new table entry, in seconds since 1970, read only at
  // game over. The game reads no clock of its own: the program hands it the system's
  // (app/scenes/SoloScene.cpp). Without one (tests, tools) an entry is dated by the
  // seed, which for a live game is the clock in seconds when it started.
  std::function<std::time_t()> wallClock;

 private:
  // The spawn pick's weights and running sums (owned; allocated once, not per pick).
  std::unique_ptr<SpawnWeights> spawnWeights_;
  // The table while it saves this game's result; null before and after.
  LocalScoreTable* savingTo_ = nullptr;  // not owned: `table` owns it

  void commonStart();
  // Appends `ball`, made at a picked point, after marking the point: pick, marker,
  // construction, append.
  template <typename MakeBall>
  void spawnBall(BallKind kind, MakeBall make);
  // The ball loop, the link step and the effects step of a tick.
  void updateBalls();
  void scoreKill(const Ball& ball);
  void enforceLinks();
  void updateEffects();
  void progressLevels();
  bool isLinked(const Ball* a, const Ball* b) const;
};

// The firefly's start, where the start ring pours the player's first ink.
constexpr float kSoloStartX = 150.0f;
constexpr float kSoloStartY = 112.0f;

}  // namespace inkfly
