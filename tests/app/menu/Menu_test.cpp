// The menu's events, navigation and line, without a window (SDL's dummy video driver
// gives the event queue).

#include "app/menu/Menu.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <memory>
#include <new>

#include "app/Globals.h"
#include "app/menu/MainMenu.h"
#include "app/menu/MenuProbe.h"
#include "app/menu/SceneItem.h"
#include "draw/TextFlow.h"

namespace inkfly {
namespace {

using test::ProbeItem;
using Log = std::vector<std::string>;

// Fixture for menus built without a window. The menus are locals of the tests, so they go before
// flow_ and log_, which their entries and text writing point to; probe entries write to log_ even
// while being deleted.
class MenuTest : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    // Set before SDL_Init, because SDL picks its video driver when the video subsystem starts. The
    // last argument, 1, replaces a value already in the environment, so the suite needs no
    // display.
    setenv("SDL_VIDEODRIVER", "dummy", 1);
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
  }
  static void TearDownTestSuite() { SDL_Quit(); }
  void SetUp() override {
    // SDL is started once for the suite, so its event queue carries over from test to test. The
    // quit test, for one, leaves key presses behind that would otherwise reach the next menu.
    test::drainEvents();
    // The flag is a global, and a menu that finds it raised stops acting on events, so it is
    // lowered both before and after each test.
    shutdownRequested = false;
  }
  void TearDown() override { shutdownRequested = false; }

  // A menu of probe entries with the given captions and ink signs.
  std::unique_ptr<Menu> probes(const std::vector<std::pair<std::string, bool>>& entries) {
    // The menu keeps pointers into the fixture through flow_ and the entries' log_, so the
    // returned menu must not outlive the test.
    auto menu = std::make_unique<Menu>(&flow_);
    for (const auto& [caption, positive] : entries) {
      menu->append(std::make_unique<ProbeItem>(caption, positive, &log_));
    }
    return menu;
  }

  test::InRepositoryRoot root_;
  TextFlow flow_;
  Log log_;
};

// Fills both the event's own type and the button struct's, with the state that matches a press or
// a release, so the menu sees a consistent event whichever field it reads.
SDL_Event mouseButton(Uint8 type, Uint8 button) {
  SDL_Event e{};
  e.type = type;
  e.button.type = type;
  e.button.button = button;
  e.button.state = type == SDL_MOUSEBUTTONDOWN ? SDL_PRESSED : SDL_RELEASED;
  return e;
}

// The argument what is the button, axis or hat number, depending on the type. The event is given a
// strong value for its kind, so that a case expecting it to be ignored does not pass merely
// because the input was weak.
SDL_Event joystick(Uint8 type, Uint8 which, Uint8 what) {
  SDL_Event e{};
  e.type = type;
  if (type == SDL_JOYBUTTONDOWN || type == SDL_JOYBUTTONUP) {
    e.jbutton = {type, which, what, SDL_PRESSED};
  } else if (type == SDL_JOYAXISMOTION) {
    // Near the end of the axis range, which stops at 32767: even a stick pushed almost fully over
    // must not move the menu.
    e.jaxis = {type, which, what, 32000};
  } else {
    e.jhat = {type, which, what, SDL_HAT_UP};
  }
  return e;
}

// For events where the type alone matters; all other fields stay zero.
SDL_Event plain(Uint8 type) {
  SDL_Event e{};
  e.type = type;
  return e;
}

TEST_F(MenuTest, EventsGoToTheCurrentEntryAsTheTableSays) {
  struct Case {
    const char* what;
    SDL_Event event;
    const char* effect;  // on the current entry B; null: ignored
  };
  // Both mouse buttons and any joystick's button activate, while releases, motion and unrelated
  // keys have no effect. Different joystick and button numbers are used to show that neither
  // number matters.
  const Case cases[] = {
      {"Return", test::keyEvent(SDLK_RETURN), "B: activate"},
      {"Space", test::keyEvent(SDLK_SPACE), "B: activate"},
      {"keypad Enter", test::keyEvent(SDLK_KP_ENTER), "B: activate"},
      {"left mouse button", mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_LEFT), "B: activate"},
      {"right mouse button", mouseButton(SDL_MOUSEBUTTONDOWN, SDL_BUTTON_RIGHT), "B: activate"},
      {"joystick 0 button 3", joystick(SDL_JOYBUTTONDOWN, 0, 3), "B: activate"},
      {"joystick 1 button 0", joystick(SDL_JOYBUTTONDOWN, 1, 0), "B: activate"},
      {"Left", test::keyEvent(SDLK_LEFT), "B: left"},
      {"Right", test::keyEvent(SDLK_RIGHT), "B: right"},
      {"Return released", test::keyEvent(SDLK_RETURN, SDL_KEYUP), nullptr},
      {"Escape released", test::keyEvent(SDLK_ESCAPE, SDL_KEYUP), nullptr},
      {"the A key", test::keyEvent(SDLK_a), nullptr},
      {"Tab", test::keyEvent(SDLK_TAB), nullptr},
      {"mouse button released", mouseButton(SDL_MOUSEBUTTONUP, SDL_BUTTON_LEFT), nullptr},
      {"mouse motion", plain(SDL_MOUSEMOTION), nullptr},
      {"joystick button released", joystick(SDL_JOYBUTTONUP, 0, 1), nullptr},
      {"joystick axis", joystick(SDL_JOYAXISMOTION, 0, 1), nullptr},
      {"joystick hat", joystick(SDL_JOYHATMOTION, 0, 0), nullptr},
  };
  auto menu = probes({{"A", true}, {"B", false}, {"C", true}});
  // Moves to B, the middle entry, so that a stray step in either direction would change the
  // caption checked below. At an end of the list one of the two would go unnoticed.
  test::pushKey(SDLK_DOWN);
  menu->handleEvents();
  for (const Case& c : cases) {
    // One menu serves all the cases, so the log must be emptied to hold just the effect of the
    // event pushed next.
    log_.clear();
    test::pushEvent(c.event);
    menu->handleEvents();
    EXPECT_EQ(log_, c.effect ? Log{c.effect} : Log{}) << c.what;
    // Nothing lowers done between the cases, so an event that wrongly ended the menu would also
    // fail the cases after it.
    EXPECT_FALSE(menu->done) << c.what;
    EXPECT_EQ(menu->currentItem().caption, "B") << c.what;
  }
}

TEST_F(MenuTest, UpAndDownStopAtTheEndsAndTheMarkerShowsWhatLiesBeyond) {
  auto menu = probes({{"A", true}, {"B", false}, {"C", true}});
  struct Step {
    SDLKey key;
    const char* text;
  };
  // Markers: "  " alone, " !" more after, " #" more on both sides, " @" more before.
  EXPECT_EQ(menu->text(), "A !");
  // The steps include one press too many at each end: Up at A leaves "A !", and the third Down
  // leaves "C @" instead of wrapping round to A.
  for (const Step& step : {Step{SDLK_UP, "A !"}, Step{SDLK_DOWN, "B #"}, Step{SDLK_DOWN, "C @"},
                           Step{SDLK_DOWN, "C @"}, Step{SDLK_UP, "B #"}, Step{SDLK_UP, "A !"}}) {
    test::pushKey(step.key);
    menu->handleEvents();
    EXPECT_EQ(menu->text(), step.text);
  }

  // A single entry is first and last at once, so both keys leave it current and the marker is two
  // spaces, not an empty string.
  auto single = probes({{"Alone", true}});
  test::pushKey(SDLK_DOWN);
  test::pushKey(SDLK_UP);
  single->handleEvents();
  EXPECT_EQ(single->text(), "Alone  ");
}

// Escape raises done without cutting the batch short: Return still activates A, and then Down
// moves to B. The quit event below behaves differently.
TEST_F(MenuTest, EscapeLetsTheRestOfTheBatchBeHandled) {
  auto menu = probes({{"A", true}, {"B", false}});
  test::pushKey(SDLK_ESCAPE);
  test::pushKey(SDLK_RETURN);
  test::pushKey(SDLK_DOWN);
  menu->handleEvents();
  EXPECT_TRUE(menu->done);
  EXPECT_EQ(log_, Log{"A: activate"});
  EXPECT_EQ(menu->currentItem().caption, "B");
}

// The quit event (a signal, the window closed) ends the game: nothing after it in the
// batch is acted on, where an activation would start a scene the game is leaving.
TEST_F(MenuTest, TheQuitEventEndsTheMenuAndNothingAfterItIsActedOn) {
  auto menu = probes({{"A", true}, {"B", false}});
  test::pushKey(SDLK_DOWN);
  test::pushEvent(plain(SDL_QUIT));
  test::pushKey(SDLK_RETURN);
  test::pushKey(SDLK_UP);
  // Down comes before the quit event and moves to B. Had the batch gone on, Return would have
  // logged an activation and Up would have gone back to A.
  menu->handleEvents();
  EXPECT_TRUE(shutdownRequested);
  EXPECT_EQ(log_, Log{});
  EXPECT_EQ(menu->currentItem().caption, "B");
  // A second call must be held back by the raised flag as well, or it would pick up the Return and
  // Up still waiting.
  menu->handleEvents();
  EXPECT_EQ(log_, Log{}) << "the events left in the queue stay unhandled";
}

// The sign applies to the ink amount and both force components together: a positive entry gives
// 0.015, 0.006 and 0.016, a negative one the same numbers negated. Exact comparison works because
// negating a float loses nothing.
TEST_F(MenuTest, LineIsWrittenInTheEntrysInkSignEveryPass) {
  auto menu = probes({{"Red", true}, {"Blue", false}});
  menu->writeLine();
  EXPECT_EQ(flow_.line, "Red !");
  EXPECT_EQ(flow_.inkAmount, 0.015f);
  EXPECT_EQ(flow_.forceX, 0.006f);
  EXPECT_EQ(flow_.forceY, 0.016f);

  test::pushKey(SDLK_DOWN);
  menu->handleEvents();
  menu->writeLine();
  EXPECT_EQ(flow_.line, "Blue @");
  EXPECT_EQ(flow_.inkAmount, -0.015f);
  EXPECT_EQ(flow_.forceX, -0.006f);
  EXPECT_EQ(flow_.forceY, -0.016f);

  // The label is asked anew on every pass.
  menu->currentItem().caption = "Cyan";
  // No event comes between the change of caption and this call, so a line cached at the last move
  // would still read "Blue @".
  menu->writeLine();
  EXPECT_EQ(flow_.line, "Cyan @");
}

TEST_F(MenuTest, DestroyingAMenuDeletesItsEntriesInOrder) {
  // The temporary menu is destroyed within this statement, before the log is read; log_ belongs to
  // the fixture and outlives it.
  probes({{"A", true}, {"B", false}, {"C", true}}).reset();
  EXPECT_EQ(log_, (Log{"A: deleted", "B: deleted", "C: deleted"}));
}

TEST_F(MenuTest, MainMenuListsItsFiveEntriesWithAlternatingInk) {
  std::unique_ptr<Menu> menu = buildMainMenu(&flow_);
  EXPECT_EQ(menu->textFlow, &flow_);
  struct Entry {
    const char* text;
    bool positive;
  };
  // Text and marker together fix the order and the number of entries: " !" can appear only on the
  // first and " @" only on the last. The ink starts negative and flips at every step.
  const Entry entries[] = {{"One Player !", false},
                           {"Two Players #", true},
                           {"Options #", false},
                           {"High Scores #", true},
                           {"Quit @", false}};
  for (const Entry& entry : entries) {
    EXPECT_EQ(menu->text(), entry.text);
    EXPECT_EQ(menu->currentItem().positiveInk(), entry.positive) << entry.text;
    // The press after the last entry has no effect, since the menu stops at its end.
    test::pushKey(SDLK_DOWN);
    menu->handleEvents();
  }
}

// An entry whose scene cannot be built for want of memory.
class StarvedItem : public SceneItem {
 public:
  // The caption matters here, as the message on stderr names the game by it.
  StarvedItem() : SceneItem("Hungry Game") {}
  std::unique_ptr<Scene> createScene() override { throw std::bad_alloc(); }
};

TEST_F(MenuTest, AGameThatCannotBeCreatedForWantOfMemorySaysSoAndTheMenuGoesOn) {
  Menu menu(&flow_);
  menu.append(std::make_unique<StarvedItem>());
  ::testing::internal::CaptureStderr();
  // The exception thrown by createScene must be caught inside activate. If it escaped, the test
  // would fail here, and in the game it would unwind through the menu loop.
  menu.currentItem().activate(menu);
  EXPECT_EQ(::testing::internal::GetCapturedStderr(), "Not enough memory to start Hungry Game\n");
  // The failure must look like an ordinary return to the menu, so neither the menu's own end flag
  // nor the global shutdown flag may be raised.
  EXPECT_FALSE(menu.done);
  EXPECT_FALSE(shutdownRequested);
}

}  // namespace
}  // namespace inkfly
