// The controllers: keys, joystick axes and mouse motion turned into steering, fed
// through SDL's event queue and a keyboard state array.

#include <SDL.h>
#include <gtest/gtest.h>

#include <bit>
#include <cstdint>
#include <cstdlib>
#include <initializer_list>
#include <memory>
#include <string>
#include <vector>

#include "app/FrameLoop.h"
#include "app/Scene.h"
#include "app/input/CompositeController.h"
#include "app/input/ControllerSets.h"
#include "app/input/JoystickController.h"
#include "app/input/KeyboardController.h"
#include "app/input/MouseController.h"

namespace inkfly {
namespace {

// Exact comparison: a replay holds these vectors, so the very bits matter.
void expectSteering(Steering actual, float x, float y) {
  EXPECT_EQ(std::bit_cast<std::uint32_t>(actual.x), std::bit_cast<std::uint32_t>(x))
      << "x is " << actual.x << ", expected " << x;
  EXPECT_EQ(std::bit_cast<std::uint32_t>(actual.y), std::bit_cast<std::uint32_t>(y))
      << "y is " << actual.y << ", expected " << y;
}

// Hands every event the frame loop pumps to one controller, as a scene does.
class ControllerScene : public Scene {
 public:
  explicit ControllerScene(InputController& controller) : controller_(controller) {}
  void draw() override {}
  void update() override {}
  bool handleEvent(const SDL_Event& event) override {
    bool consumed = controller_.handleEvent(event);
    consumedTypes.push_back(consumed ? event.type : -1);
    return consumed;
  }
  std::vector<int> consumedTypes;  // per event: its type if consumed, else -1

 private:
  InputController& controller_;  // not owned: the test's
};

SDL_Event axisMotion(int axis, int value) {
  SDL_Event event{};
  event.type = SDL_JOYAXISMOTION;
  event.jaxis.type = SDL_JOYAXISMOTION;
  event.jaxis.which = 0;
  event.jaxis.axis = static_cast<Uint8>(axis);
  event.jaxis.value = static_cast<Sint16>(value);
  return event;
}

SDL_Event joyButton() {
  SDL_Event event{};
  event.type = SDL_JOYBUTTONDOWN;
  event.jbutton.type = SDL_JOYBUTTONDOWN;
  event.jbutton.button = 0;
  event.jbutton.state = SDL_PRESSED;
  return event;
}

SDL_Event mouseMotion(int xrel, int yrel) {
  SDL_Event event{};
  event.type = SDL_MOUSEMOTION;
  event.motion.type = SDL_MOUSEMOTION;
  event.motion.xrel = static_cast<Sint16>(xrel);
  event.motion.yrel = static_cast<Sint16>(yrel);
  return event;
}

class Controllers : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }
  void SetUp() override {
    SDL_Event stale;
    while (SDL_PollEvent(&stale)) {
    }
    KeyboardController::useKeyState(keys_);
  }
  void TearDown() override { KeyboardController::useKeyState(nullptr); }

  void hold(std::initializer_list<SDLKey> keys) {
    for (SDLKey key : keys) keys_[key] = 1;
  }

  // Sends the events through SDL's queue and the frame loop's pump to the controller.
  std::vector<int> deliver(InputController& controller, std::initializer_list<SDL_Event> events) {
    for (SDL_Event event : events) EXPECT_EQ(SDL_PushEvent(&event), 0) << SDL_GetError();
    ControllerScene scene(controller);
    pumpEvents(scene);
    return scene.consumedTypes;
  }

  static Steering pollAndRead(Controller& controller) {
    controller.poll();
    return controller.velocity();
  }

 private:
  Uint8 keys_[SDLK_LAST] = {};
};

constexpr float K = 53.333336f;
constexpr float kDiagonal = 37.712364f;

TEST_F(Controllers, KeysSteerAtFullStrengthAndDiagonalsAreScaledBack) {
  struct Case {
    std::string name;
    KeySet set;
    std::vector<SDLKey> held;
    float x, y;
  };
  const std::vector<Case> cases = {
      {"nothing held", kLetterKeys, {}, 0.0f, 0.0f},
      {"A and D cancel", kLetterKeys, {SDLK_a, SDLK_d}, 0.0f, 0.0f},
      {"left and right cancel", kArrowKeys, {SDLK_LEFT, SDLK_RIGHT}, 0.0f, 0.0f},
      {"W", kLetterKeys, {SDLK_w}, 0.0f, K},
      {"S", kLetterKeys, {SDLK_s}, 0.0f, -K},
      {"A", kLetterKeys, {SDLK_a}, -K, 0.0f},
      {"W and D", kLetterKeys, {SDLK_w, SDLK_d}, kDiagonal, kDiagonal},
      {"left and down", kArrowKeys, {SDLK_LEFT, SDLK_DOWN}, -kDiagonal, -kDiagonal},
      {"all four arrows", kArrowKeys, {SDLK_LEFT, SDLK_RIGHT, SDLK_DOWN, SDLK_UP}, 0.0f, 0.0f},
      {"letters ignore the arrows", kLetterKeys, {SDLK_UP, SDLK_RIGHT}, 0.0f, 0.0f},
      {"arrows ignore the letters", kArrowKeys, {SDLK_w, SDLK_d}, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Uint8 keys[SDLK_LAST] = {};
    for (SDLKey key : c.held) keys[key] = 1;
    KeyboardController::useKeyState(keys);
    KeyboardController keyboard(c.set);
    expectSteering(keyboard.velocity(), 0.0f, 0.0f);  // before the first poll
    expectSteering(pollAndRead(keyboard), c.x, c.y);
    keys[c.set.up] = 0;  // a key let go counts from the next poll on
    keys[c.set.down] = 0;
    keys[c.set.left] = 0;
    keys[c.set.right] = 0;
    expectSteering(keyboard.velocity(), c.x, c.y);
    expectSteering(pollAndRead(keyboard), 0.0f, 0.0f);
  }
}

TEST_F(Controllers, KeyboardReadsSdlsOwnStateArrayByDefaultAndConsumesNoEvent) {
  KeyboardController::useKeyState(nullptr);
  KeyboardController keyboard(kLetterKeys);
  expectSteering(pollAndRead(keyboard), 0.0f, 0.0f);

  // SDL fills this array from the window system's key events; here the test plays
  // that part, since a key event pushed into the queue does not reach it.
  Uint8* sdlKeys = SDL_GetKeyState(nullptr);
  sdlKeys[SDLK_d] = 1;
  const Steering held = pollAndRead(keyboard);
  sdlKeys[SDLK_d] = 0;
  expectSteering(held, K, 0.0f);

  SDL_Event escape{};
  escape.type = SDL_KEYDOWN;
  escape.key.type = SDL_KEYDOWN;
  escape.key.state = SDL_PRESSED;
  escape.key.keysym.sym = SDLK_ESCAPE;
  EXPECT_EQ(deliver(keyboard, {escape}), std::vector<int>{-1});
}

TEST_F(Controllers, JoystickAxesZeroAndOneSteerAndNothingElseIsConsumed) {
  struct Case {
    std::string name;
    SDL_Event event;
    bool consumed;
    float x, y;
  };
  const std::vector<Case> cases = {
      {"axis 0 full left", axisMotion(0, -32768), true, -K, 0.0f},
      {"axis 0 full right", axisMotion(0, 32767), true, 53.331707f, 0.0f},
      {"axis 1 full up steers up", axisMotion(1, -32768), true, 0.0f, K},
      {"axis 1 full down", axisMotion(1, 32767), true, 0.0f, -53.331707f},
      {"axis 2", axisMotion(2, -32768), false, 0.0f, 0.0f},
      {"a button", joyButton(), false, 0.0f, 0.0f},
      {"mouse motion", mouseMotion(100, 0), false, 0.0f, 0.0f},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    JoystickController stick;
    const std::vector<int> consumed = deliver(stick, {c.event});
    ASSERT_EQ(consumed.size(), 1u);
    EXPECT_EQ(consumed[0] != -1, c.consumed);
    expectSteering(stick.velocity(), 0.0f, 0.0f);  // nothing moves before the poll
    expectSteering(pollAndRead(stick), c.x, c.y);
  }

  // Both axes fully deflected are not limited here (the composite limits the sum),
  // and the latest event of an axis wins.
  JoystickController stick;
  deliver(stick, {axisMotion(0, 5000), axisMotion(0, -32768), axisMotion(1, -32768)});
  expectSteering(pollAndRead(stick), -K, K);
}

TEST_F(Controllers, MouseMotionAddsUpAsAVelocityStickLimitedToFullStrength) {
  MouseController mouse;
  EXPECT_EQ(deliver(mouse, {mouseMotion(1000, 0)}), std::vector<int>{SDL_MOUSEMOTION});
  expectSteering(pollAndRead(mouse), K, 0.0f);

  // Moving the mouse up (negative yrel) steers up; the pending vector keeps what it
  // had, and motion between polls shows only at the next poll.
  MouseController stick;
  deliver(stick, {mouseMotion(10, -20), mouseMotion(10, 0)});
  expectSteering(pollAndRead(stick), 2.0f, 2.0f);
  deliver(stick, {mouseMotion(-10, 0)});
  expectSteering(stick.velocity(), 2.0f, 2.0f);
  expectSteering(pollAndRead(stick), 1.0f, 2.0f);
  expectSteering(pollAndRead(stick), 1.0f, 2.0f);  // it never decays

  SDL_Event button{};
  button.type = SDL_MOUSEBUTTONDOWN;
  button.button.type = SDL_MOUSEBUTTONDOWN;
  button.button.button = SDL_BUTTON_LEFT;
  EXPECT_EQ(deliver(stick, {button, axisMotion(0, 100)}), (std::vector<int>{-1, -1}));
}

// Counts what reaches it and consumes every joystick event.
class GreedyController : public InputController {
 public:
  explicit GreedyController(std::vector<std::string>& log, std::string name)
      : log_(log), name_(std::move(name)) {}
  ~GreedyController() override { log_.push_back("delete " + name_); }
  Steering velocity() override { return {}; }
  void poll() override {}
  bool handleEvent(const SDL_Event& event) override {
    log_.push_back("event " + name_);
    return event.type == SDL_JOYAXISMOTION;
  }

 private:
  std::vector<std::string>& log_;  // not owned: the test's
  std::string name_;
};

TEST_F(Controllers, CompositeOffersEventsInOrderUntilOneIsConsumedAndDeletesInOrder) {
  std::vector<std::string> log;
  {
    CompositeController composite;
    composite.append(std::make_unique<GreedyController>(log, "first"));
    composite.append(std::make_unique<GreedyController>(log, "second"));
    EXPECT_EQ(deliver(composite, {axisMotion(0, 1), mouseMotion(1, 1)}),
              (std::vector<int>{SDL_JOYAXISMOTION, -1}));
  }
  EXPECT_EQ(log, (std::vector<std::string>{"event first", "event first", "event second",
                                           "delete first", "delete second"}));
}

TEST_F(Controllers, TheGameStartSetsSumTheirInputsAndLimitTheSum) {
  // One player has every input: W and the up arrow together are still full strength.
  hold({SDLK_w, SDLK_UP});
  std::unique_ptr<InputController> one = makeOnePlayerController();
  expectSteering(pollAndRead(*one), 0.0f, K);
  // Its joystick sees axis events before its mouse sees motion; both are consumed.
  EXPECT_EQ(deliver(*one, {axisMotion(0, -32768), mouseMotion(1000, 0)}),
            (std::vector<int>{SDL_JOYAXISMOTION, SDL_MOUSEMOTION}));
  // Up (W), up (arrow), left (stick), right (mouse): the sides cancel.
  expectSteering(pollAndRead(*one), 0.0f, K);
}

TEST_F(Controllers, TwoPlayersSplitKeysJoystickAndMouse) {
  TwoPlayerControllers players = makeTwoPlayerControllers();
  // Player 1 holds D with the stick fully left: nothing.
  hold({SDLK_d});
  deliver(*players.red, {axisMotion(0, -32768)});
  expectSteering(pollAndRead(*players.red), 0.0f, 0.0f);
  expectSteering(pollAndRead(*players.blue), 0.0f, 0.0f);

  // Blue has the arrows and the mouse; red's D and stick do not reach it.
  std::vector<int> consumed = deliver(*players.blue, {mouseMotion(-100, 0), axisMotion(1, -32768)});
  EXPECT_EQ(consumed, (std::vector<int>{SDL_MOUSEMOTION, -1}));
  expectSteering(pollAndRead(*players.blue), -10.0f, 0.0f);
  deliver(*players.blue, {mouseMotion(100, 0)});  // the mouse back where it was
  hold({SDLK_UP});
  expectSteering(pollAndRead(*players.blue), 0.0f, K);
}

}  // namespace
}  // namespace inkfly
