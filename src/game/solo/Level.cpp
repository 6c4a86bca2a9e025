#include "game/solo/Level.h"

#include "game/base/Random.h"
#include "game/base/TimeStep.h"
#include "game/solo/SoloMode.h"

namespace inkfly {

std::string Level::title() const { return {}; }

OnceLevel::OnceLevel(SoloMode* scene, Wave wave) : scene(scene), wave_(wave) {}

void OnceLevel::update() {
  if (spawned) return;
  spawnWave();
  spawned = true;
}

bool OnceLevel::isFinished() { return scene->balls.empty(); }

void OnceLevel::spawnWave() { wave_(*scene, 1); }

RepeatingLevel::RepeatingLevel(SoloMode* scene, Wave wave, int waves, float interval)
    : remaining(waves), interval(interval), scene(scene), wave_(wave) {}

void RepeatingLevel::update() {
  // Counted down tick by tick in a float: 3.5 s ends on the 106th update after a
  // wave, 3.0 s on the 91st.
  timer -= kTimeStep;
  if (remaining <= 0) return;
  if (timer > 0.0f && !scene->balls.empty()) return;
  spawnWave();
  remaining -= 1;
  timer = interval;
}

bool RepeatingLevel::isFinished() { return remaining <= 0 && scene->balls.empty(); }

void RepeatingLevel::spawnWave() { wave_(*scene, remaining); }

namespace {

// Every level spawns at full strength.
constexpr float kStrength = 1.0f;

void metalBall(SoloMode& scene, int) { scene.spawnMetalBall(kStrength); }
void spinBall(SoloMode& scene, int) { scene.spawnSpinBall(kStrength); }
void rocketBall(SoloMode& scene, int) { scene.spawnRocketBall(kStrength); }
void vortexBall(SoloMode& scene, int) { scene.spawnVortexBall(kStrength); }

// The pair's first spark goes where a ball would; the spawn pair then looks for a
// second point far enough from it.
void sparkPair(SoloMode& scene) {
  const Vector2 p = scene.pickSpawnPoint();
  scene.spawnSparkPair(p.x, p.y);
}

// One draw chooses the kind, before the chosen spawn makes its own draws.
void metalRocketOrSpin(SoloMode& scene, int) {
  switch (rand() % 3) {
    case 0:
      scene.spawnMetalBall(kStrength);
      break;
    case 1:
      scene.spawnRocketBall(kStrength);
      break;
    default:
      scene.spawnSpinBall(kStrength);
      break;
  }
}

// The spark pair's point is picked after the metal ball is placed, so that ball
// already weighs in the choice.
void metalBallAndSparks(SoloMode& scene, int) {
  scene.spawnMetalBall(kStrength);
  sparkPair(scene);
}

void hornAndRocket(SoloMode& scene, int) {
  scene.spawnHornBall(kStrength);
  scene.spawnRocketBall(kStrength);
}

void fiveMetalBalls(SoloMode& scene, int) {
  for (int n = 0; n < 5; ++n) scene.spawnMetalBall(kStrength);
}

void threeRocketsAndSpin(SoloMode& scene, int) {
  for (int n = 0; n < 3; ++n) scene.spawnRocketBall(kStrength);
  scene.spawnSpinBall(kStrength);
}

// Waves 1, 21, 41, 61 and 81 of the hundred (remaining 100, 80, 60, 40, 20) bring a
// vortex and draw nothing for the choice; every other wave draws once for it.
void finale(SoloMode& scene, int remaining) {
  if (remaining % 20 == 0) {
    scene.spawnVortexBall(kStrength);
    return;
  }
  switch (rand() % 5) {
    case 0:
      scene.spawnMetalBall(kStrength);
      break;
    case 1:
      scene.spawnRocketBall(kStrength);
      break;
    case 2:
      scene.spawnSpinBall(kStrength);
      break;
    case 3:
      sparkPair(scene);
      break;
    default:
      scene.spawnHornBall(kStrength);
      break;
  }
}

// The whole game at a glance. The levels differ only in their wave and in how often
// it comes, so they are rows of one table rather than eleven near-identical classes.
enum class Kind { once, repeating };

struct LevelPlan {
  Kind kind;
  Wave wave;
  int waves;       // repeating levels only
  float interval;  // seconds between waves; repeating levels only
};

constexpr LevelPlan kLevels[kLevelCount] = {
    /*  1 */ {Kind::once, metalBall, 0, 0.0f},
    /*  2 */ {Kind::repeating, metalBall, 6, 3.5f},
    /*  3 */ {Kind::once, spinBall, 0, 0.0f},
    /*  4 */ {Kind::once, rocketBall, 0, 0.0f},
    /*  5 */ {Kind::repeating, metalRocketOrSpin, 15, 3.0f},
    /*  6 */ {Kind::once, metalBallAndSparks, 0, 0.0f},
    /*  7 */ {Kind::once, hornAndRocket, 0, 0.0f},
    /*  8 */ {Kind::once, vortexBall, 0, 0.0f},
    /*  9 */ {Kind::once, fiveMetalBalls, 0, 0.0f},
    /* 10 */ {Kind::once, threeRocketsAndSpin, 0, 0.0f},
    /* 11 */ {Kind::repeating, finale, 100, 3.0f},
};

}  // namespace

std::unique_ptr<Level> makeLevelNumber(int number, SoloMode& scene) {
  if (number < 1 || number > kLevelCount) return nullptr;
  const LevelPlan& plan = kLevels[number - 1];
  if (plan.kind == Kind::once) return std::make_unique<OnceLevel>(&scene, plan.wave);
  return std::make_unique<RepeatingLevel>(&scene, plan.wave, plan.waves, plan.interval);
}

}  // namespace inkfly
