#pragma once

#include <memory>
#include <string>

namespace inkfly {

class SoloMode;

// One stage of the one-player game: a small script that tells its scene when to
// release which balls, and decides nothing else. The scene owns the current level,
// updates it once per tick while the player is alive, and replaces it by the next
// once it is finished (after a pause of half a second).
class Level {
 public:
  // Called by the scene once per tick while its firefly is alive.
  virtual void update() = 0;

  // Asked by the scene's level progression at the end of every tick until it is
  // true; the scene then makes the next level half a second later.
  virtual bool isFinished() = 0;

  // The scene deletes a level when it moves on, and the current one with itself.
  virtual ~Level() = default;

  // Shown by the scene for its first three seconds; empty for every level.
  virtual std::string title() const;

  // Releases this level's wave; called by update().
  virtual void spawnWave() = 0;
};

// How one level releases its balls. The wave's random choices and the spawn
// operations it calls draw from the game's generator in the order they are written;
// `remaining` is the count of waves still due, this one included (read before it is
// counted down).
using Wave = void (*)(SoloMode& scene, int remaining);

// One wave at the level's start; over when the field has been cleared.
class OnceLevel : public Level {
 public:
  OnceLevel(SoloMode* scene, Wave wave);

  void update() override;
  bool isFinished() override;
  void spawnWave() override;

  bool spawned = false;
  SoloMode* scene;  // not owned: the scene that made this level

 private:
  Wave wave_;
};

// A fixed number of waves `interval` seconds apart, the next one sooner whenever the
// field is empty; over when all are out and the field has been cleared.
class RepeatingLevel : public Level {
 public:
  RepeatingLevel(SoloMode* scene, Wave wave, int waves, float interval);

  void update() override;
  bool isFinished() override;
  void spawnWave() override;

  int remaining;       // waves still to come
  float interval;      // seconds between waves
  float timer = 0.0f;  // seconds until the next wave is due; the first is due at once
  SoloMode* scene;     // not owned: the scene that made this level

 private:
  Wave wave_;
};

// The game's eleven levels are numbered 1 to 11; any other number gives none.
constexpr int kLevelCount = 11;
std::unique_ptr<Level> makeLevelNumber(int number, SoloMode& scene);

}  // namespace inkfly
