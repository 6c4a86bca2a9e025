// The program's scenes around the games: who sees the window's events, and when a
// scene ends. The games themselves are tested without the program (tests/game).

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "app/Globals.h"
#include "app/scenes/DuelScene.h"
#include "app/scenes/SoloScene.h"
#include "draw/InkRenderer.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayPlayer.h"
#include "game/replay/ScratchDirectory.h"

namespace inkfly {
namespace {

// Steers (1, 2), notes every event in a shared log and consumes the types it is given.
class LoggingInput : public InputController {
 public:
  LoggingInput(std::string name, std::vector<std::string>& log, std::vector<int> consumed)
      : name_(std::move(name)), log_(log), consumed_(std::move(consumed)) {}
  Steering velocity() override { return {1.0f, 2.0f}; }
  void poll() override {}
  bool handleEvent(const SDL_Event& event) override {
    log_.push_back(name_ + " " + std::to_string(event.type));
    for (int type : consumed_) {
      if (event.type == type) return true;
    }
    return false;
  }

 private:
  std::string name_;
  std::vector<std::string>& log_;  // not owned: the test's
  std::vector<int> consumed_;
};

SDL_Event eventOf(Uint8 type) {
  SDL_Event event{};
  event.type = type;
  if (type == SDL_KEYDOWN) event.key.keysym.sym = SDLK_ESCAPE;
  return event;
}

class PlayScenes : public ::testing::Test {
 protected:
  void SetUp() override { quitRequested = false; }
  void TearDown() override { quitRequested = false; }
  test::ScratchDirectory dir_;
};

TEST_F(PlayScenes, InADuelAnEventRedConsumesNeverReachesBlue) {
  std::vector<std::string> log;
  DuelScene scene(std::make_unique<LoggingInput>("red", log, std::vector<int>{SDL_JOYAXISMOTION}),
                  std::make_unique<LoggingInput>("blue", log, std::vector<int>{SDL_MOUSEMOTION}));
  EXPECT_TRUE(scene.handleEvent(eventOf(SDL_JOYAXISMOTION)));
  EXPECT_TRUE(scene.handleEvent(eventOf(SDL_MOUSEMOTION)));
  EXPECT_FALSE(scene.handleEvent(eventOf(SDL_KEYDOWN)));
  const std::string a = std::to_string(SDL_JOYAXISMOTION);
  const std::string m = std::to_string(SDL_MOUSEMOTION);
  const std::string k = std::to_string(SDL_KEYDOWN);
  EXPECT_EQ(log, (std::vector<std::string>{"red " + a, "red " + m, "blue " + m, "red " + k,
                                           "blue " + k}));
  // The duel steers by the same controllers.
  scene.update();
  EXPECT_EQ(scene.duel.redFirefly.steerX, 1.0f);
  EXPECT_EQ(scene.duel.blueFirefly.steerY, 2.0f);
}

TEST_F(PlayScenes, ADuelEndsTheSceneWithTheStepThatDecidesIt) {
  std::vector<std::string> log;
  DuelScene scene(std::make_unique<LoggingInput>("red", log, std::vector<int>{}),
                  std::make_unique<LoggingInput>("blue", log, std::vector<int>{}));
  scene.duel.blueFirefly.lives = 0;
  scene.duel.hitTimer = 2.0f + 0.02f;  // the step that decides it comes next
  scene.update();
  EXPECT_TRUE(scene.duel.finished);
  EXPECT_TRUE(quitRequested);
}

TEST_F(PlayScenes, ALiveGameHandsEventsToThePlayerUntilGameOverAndThenTakesTheKeys) {
  std::vector<std::string> log;
  SoloScene scene(std::make_unique<LoggingInput>("player", log, std::vector<int>{SDL_MOUSEMOTION}),
                  77u);
  EXPECT_EQ(inkPhase, scene.game->startingInkPhase) << "the colours go on from the game's phase";
  EXPECT_TRUE(scene.handleEvent(eventOf(SDL_MOUSEMOTION)));
  EXPECT_FALSE(scene.handleEvent(eventOf(SDL_KEYDOWN))) << "Escape is the frame loop's";
  EXPECT_FALSE(quitRequested);
  EXPECT_EQ(log.size(), 2u);
  scene.update();
  EXPECT_EQ(scene.game->firefly->steerX, 1.0f) << "the player's controller steers, recorded";

  // Once the game is over the keys are the scene's; they end it only after a frame has
  // shown the result's fate (GameOverScreen_gltest), and none has been drawn here.
  scene.game->gameOver();
  for (Uint8 type : {SDL_KEYDOWN, SDL_MOUSEBUTTONDOWN, SDL_JOYBUTTONDOWN}) {
    EXPECT_TRUE(scene.handleEvent(eventOf(type)));
    EXPECT_FALSE(quitRequested) << int{type};
  }
  EXPECT_EQ(log.size(), 2u) << "keys after game over are the scene's, not the player's";
}

TEST_F(PlayScenes, AWatchedReplayTakesNoEventUntilItsGameIsOver) {
  SoloScene scene(std::make_unique<ReplayPlayer>(replayFileName(5)));  // no such file
  for (Uint8 type : {SDL_KEYDOWN, SDL_MOUSEMOTION, SDL_JOYAXISMOTION, SDL_MOUSEBUTTONDOWN}) {
    EXPECT_FALSE(scene.handleEvent(eventOf(type))) << int{type};
  }
  EXPECT_FALSE(quitRequested);
}

}  // namespace
}  // namespace inkfly
