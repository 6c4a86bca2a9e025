// Pausing a game: which events pause and resume it, and that a paused game takes no
// step, so that a one-player game's replay is the same file with or without a pause.
// Events go through SDL's own queue (the dummy video driver gives it) and the frame
// loop's pumpEvents, as the game takes them.

#include "app/scenes/Pause.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "app/FrameLoop.h"
#include "app/Globals.h"
#include "app/menu/MenuProbe.h"
#include "app/scenes/DuelScene.h"
#include "app/scenes/SoloScene.h"
#include "game/replay/ReplayFile.h"
#include "game/replay/ReplayRecorder.h"
#include "game/replay/ScratchDirectory.h"

namespace inkfly {
namespace {

SDL_Event key(SDLKey sym, Uint8 type = SDL_KEYDOWN) { return test::keyEvent(sym, type); }

SDL_Event focus(Uint8 gain, Uint8 state) {
  SDL_Event event{};
  event.type = SDL_ACTIVEEVENT;
  event.active = {SDL_ACTIVEEVENT, gain, state};
  return event;
}

SDL_Event plain(Uint8 type) {
  SDL_Event event{};
  event.type = type;
  if (type == SDL_MOUSEBUTTONDOWN) event.button = {type, 0, SDL_BUTTON_LEFT, SDL_PRESSED, 5, 5};
  if (type == SDL_JOYBUTTONDOWN) event.jbutton = {type, 0, 3, SDL_PRESSED};
  return event;
}

TEST(Pause, PausesOnPAndOnTheFocusGoneAndResumesOnAKeyOrAButtonButNotOnAModifier) {
  struct Step {
    SDL_Event event;
    bool consumed, pausedAfter;
    const char* what;
  };
  const std::vector<std::vector<Step>> sequences = {
      {{key(SDLK_w), false, false, "a steering key plays"},
       {key(SDLK_p), true, true, "P pauses"},
       {plain(SDL_MOUSEMOTION), true, true, "the mouse steers nothing while paused"},
       {key(SDLK_w, SDL_KEYUP), true, true, "nor do released keys"},
       {key(SDLK_LALT), true, true, "a modifier alone does not resume"},
       {key(SDLK_RSHIFT), true, true, "nor the other side's"},
       {key(SDLK_p), true, false, "P resumes"}},
      {{focus(0, SDL_APPMOUSEFOCUS), false, false, "the mouse leaving the window is no pause"},
       {focus(0, SDL_APPINPUTFOCUS), false, true, "the keyboard focus gone pauses"},
       {focus(1, SDL_APPINPUTFOCUS), false, true, "coming back does not resume by itself"},
       {plain(SDL_MOUSEBUTTONDOWN), true, false, "a mouse button resumes"}},
      {{focus(0, SDL_APPACTIVE), false, true, "minimised pauses"},
       {key(SDLK_ESCAPE), false, true, "Escape is left to the frame loop: it leaves the game"},
       {plain(SDL_QUIT), false, true, "so is the quit event"},
       {plain(SDL_JOYBUTTONDOWN), true, false, "a joystick button resumes"}},
      {{key(SDLK_p), true, true, "P pauses"},
       {key(SDLK_SPACE), true, false, "any other key resumes"}},
  };
  for (const auto& sequence : sequences) {
    Pause pause;
    for (const Step& step : sequence) {
      EXPECT_EQ(pause.handleEvent(step.event), step.consumed) << step.what;
      EXPECT_EQ(pause.paused(), step.pausedAfter) << step.what;
    }
  }
}

// An input the test sets frame by frame, as a player holds the keys.
class HeldSteering : public InputController {
 public:
  explicit HeldSteering(Steering& held) : held_(held) {}
  Steering velocity() override { return held_; }
  void poll() override {}
  bool handleEvent(const SDL_Event&) override { return false; }

 private:
  Steering& held_;  // not owned: the test's
};

class PausedGame : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }
  void SetUp() override {
    test::drainEvents();
    quitRequested = false;
  }
  void TearDown() override { quitRequested = false; }
};

// The steering a player holds at the game's tick t: round and round, faster and slower.
Steering scripted(int t) { return {40.0f * ((t / 7) % 3 - 1), 30.0f * ((t / 5) % 3 - 1)}; }

// Plays `ticks` ticks of a live one-player game of seed 700, frame by frame as the frame
// loop would, calling `beforeFrame` before each frame with the ticks run so far (it may
// push events and change what the player holds), and returns its replay file as it is
// after the last tick. `idleFrames` counts the frames that ran no tick.
test::Bytes playAndRecord(int ticks, const std::function<void(int, Steering&)>& beforeFrame,
                          int& idleFrames) {
  test::ScratchDirectory dir;
  Steering held;
  SoloScene scene(std::make_unique<HeldSteering>(held), 700u);
  auto* recorder = dynamic_cast<ReplayRecorder*>(scene.game->controller.get());
  EXPECT_NE(recorder, nullptr);
  int frames = 0;
  while (recorder->tickCount() < ticks && frames++ < 10 * ticks) {
    const int ticked = recorder->tickCount();
    held = scripted(ticked);
    beforeFrame(ticked, held);
    pumpEvents(scene);
    scene.update();
    // No tick runs in a paused frame, and one runs in every other.
    EXPECT_EQ(recorder->tickCount(), ticked + (scene.pause.paused() ? 0 : 1)) << frames;
    idleFrames += recorder->tickCount() == ticked;
  }
  EXPECT_EQ(recorder->tickCount(), ticks);
  EXPECT_TRUE(recorder->sync());
  return test::readBytes(replayFileName(700));
}

TEST_F(PausedGame, AOnePlayerGameRecordsTheSameReplayWithPausesAsWithout) {
  constexpr int kTicks = 150;
  int idle = 0;
  const test::Bytes unpaused = playAndRecord(
      kTicks, [](int, Steering&) {}, idle);
  ASSERT_EQ(unpaused.size(), 8u + 8u * kTicks);
  EXPECT_EQ(idle, 0);

  // A pause by P at tick 40, 30 frames long, while the player pushes the keys and the
  // mouse about; a key resumes. Then the window loses the focus at tick 90 for 20
  // frames; a mouse button resumes.
  struct Break {
    int tick, frames;
    SDL_Event pause, resume;
  };
  const Break breaks[] = {{40, 30, key(SDLK_p), key(SDLK_a)},
                          {90, 20, focus(0, SDL_APPINPUTFOCUS), plain(SDL_MOUSEBUTTONDOWN)}};
  int framesIn = 0;  // of the current break; 0 between breaks
  const test::Bytes paused = playAndRecord(
      kTicks,
      [&](int ticked, Steering& held) {
        for (const Break& b : breaks) {
          if (b.tick != ticked) continue;
          if (++framesIn < b.frames) {
            if (framesIn == 1) test::pushEvent(b.pause);
            held = {53.0f, -53.0f};  // what the player does meanwhile steers nothing
            test::pushEvent(plain(SDL_MOUSEMOTION));
          } else {
            test::pushEvent(b.resume);
            framesIn = 0;
          }
        }
      },
      idle);
  EXPECT_EQ(idle, 30 - 1 + 20 - 1) << "both breaks held the game";
  EXPECT_TRUE(paused == unpaused) << "the replay differs";
}

TEST_F(PausedGame, APausedDuelStandsStill) {
  Steering red{53.0f, 0.0f}, blue{0.0f, 53.0f};
  DuelScene scene(std::make_unique<HeldSteering>(red), std::make_unique<HeldSteering>(blue));
  for (int n = 0; n < 10; ++n) scene.update();
  test::pushKey(SDLK_p);
  pumpEvents(scene);
  ASSERT_TRUE(scene.pause.paused());
  const Firefly before = scene.duel.redFirefly;
  const std::vector<float> ink(
      scene.duel.flow->ink.value.data(),
      scene.duel.flow->ink.value.data() + scene.duel.flow->ink.value.size());
  for (int n = 0; n < 10; ++n) scene.update();
  EXPECT_EQ(scene.duel.redFirefly.x, before.x);
  EXPECT_EQ(scene.duel.redFirefly.y, before.y);
  EXPECT_TRUE(std::equal(ink.begin(), ink.end(), scene.duel.flow->ink.value.data()))
      << "the flow moved";
  test::pushKey(SDLK_d);
  pumpEvents(scene);
  scene.update();
  EXPECT_NE(scene.duel.redFirefly.x, before.x) << "a key plays on";
}

}  // namespace
}  // namespace inkfly
