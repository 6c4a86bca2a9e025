// The menu loop with a real OpenGL window (run under Xvfb): frames, nested menus,
// scenes run from the menu, and a video mode applied from the options.

#include <GL/gl.h>
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "app/Globals.h"
#include "app/Scene.h"
#include "app/SettingsFile.h"
#include "app/Video.h"
#include "app/menu/Menu.h"
#include "app/menu/MenuProbe.h"
#include "app/menu/OptionsItem.h"
#include "app/menu/SceneItem.h"
#include "draw/TextFlow.h"
#include "support/TempDir.h"

namespace inkfly {
namespace {

using test::ProbeItem;
using Log = std::vector<std::string>;

class MenuLoop : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    ASSERT_EQ(SDL_Init(SDL_INIT_VIDEO), 0) << SDL_GetError();
    setVideoMode();
  }
  static void TearDownTestSuite() { SDL_Quit(); }
  void SetUp() override { test::drainEvents(); }

  ProbeItem* add(Menu& menu, const std::string& caption) {
    auto item = std::make_unique<ProbeItem>(caption, true, &log_);
    ProbeItem* probe = item.get();
    menu.append(std::move(item));
    return probe;
  }

  test::InRepositoryRoot root_;
  TextFlow flow_;
  Log log_;
};

TEST_F(MenuLoop, EscapeEndsTheRunAfterTheFrameInProgressAndRunCanResume) {
  Menu menu(&flow_);
  add(menu, "A");
  add(menu, "B");
  // An activation queued behind the Escape still runs; then one frame is drawn.
  test::pushKey(SDLK_ESCAPE);
  test::pushKey(SDLK_RETURN);
  test::pushKey(SDLK_DOWN);
  menu.run();
  EXPECT_EQ(log_, (Log{"A: activate", "B: label"}));
  EXPECT_EQ(flow_.line, "B @");

  // Entered again: `done` starts cleared and B is still current.
  // The first frame of this run asks for B's label the second time in all.
  log_.clear();
  static_cast<ProbeItem&>(menu.currentItem()).onLabel = [](int labels) {
    if (labels == 2) test::pushKey(SDLK_ESCAPE);
  };
  menu.run();
  EXPECT_EQ(log_, (Log{"B: label", "B: label"}));
}

TEST_F(MenuLoop, SubmenuTakesOverTheFlowAndTheOuterLineReturns) {
  Menu sub(&flow_);  // declared first: it outlives the entry that opens it
  Menu outer(&flow_);
  ProbeItem* opener = add(outer, "Sub");
  add(outer, "Other");
  opener->onActivate = [&sub](Menu&) { sub.run(); };
  ProbeItem* first = add(sub, "S1");
  ProbeItem* second = add(sub, "S2");
  first->onLabel = [](int labels) {
    if (labels == 1) test::pushKey(SDLK_DOWN);
  };
  second->onLabel = [&](int labels) {
    if (labels == 1) test::pushKey(SDLK_ESCAPE);
    EXPECT_EQ(flow_.line, labels == 1 ? "S1 !" : "S2 @") << "the submenu writes the same flow";
  };
  opener->onLabel = [](int labels) {
    if (labels == 1) test::pushKey(SDLK_ESCAPE);
  };

  test::pushKey(SDLK_RETURN);
  outer.run();
  // The submenu draws S1, then S2 until its Escape; the outer menu then draws its own
  // line again until its Escape.
  EXPECT_EQ(log_, (Log{"Sub: activate", "S1: label", "S2: label", "S2: label", "Sub: label",
                       "Sub: label"}));
  EXPECT_EQ(flow_.line, "Sub !");
}

// A scene that ends itself in its third update and notes that it was deleted.
class ShortScene : public Scene {
 public:
  ShortScene(int* updates, bool* deleted) : updates_(updates), deleted_(deleted) {}
  ~ShortScene() override { *deleted_ = true; }
  void draw() override {}
  void update() override {
    if (++*updates_ == 3) quitRequested = true;
  }
  bool handleEvent(const SDL_Event&) override { return false; }

 private:
  int* updates_;
  bool* deleted_;
};

class ShortSceneItem : public SceneItem {
 public:
  ShortSceneItem(int* updates, bool* deleted)
      : SceneItem("Short"), updates_(updates), deleted_(deleted) {}
  std::unique_ptr<Scene> createScene() override {
    return std::make_unique<ShortScene>(updates_, deleted_);
  }

 private:
  int* updates_;
  bool* deleted_;
};

// A scene that, in its second update, receives the quit event a signal arrives as.
class QuitInTheMiddle : public Scene {
 public:
  explicit QuitInTheMiddle(int* updates) : updates_(updates) {}
  void draw() override {}
  void update() override {
    if (++*updates_ != 2) return;
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    SDL_PushEvent(&quit);
  }
  bool handleEvent(const SDL_Event&) override { return false; }

 private:
  int* updates_;
};

class QuitInTheMiddleItem : public SceneItem {
 public:
  explicit QuitInTheMiddleItem(int* updates) : SceneItem("Game"), updates_(updates) {}
  std::unique_ptr<Scene> createScene() override {
    return std::make_unique<QuitInTheMiddle>(updates_);
  }

 private:
  int* updates_;
};

// The scene, run from a submenu, ends after the frame the event came in; the submenu
// and the outer menu then each draw their frame in progress and return, without
// waiting for an Escape.
TEST_F(MenuLoop, TheQuitEventEndsTheSceneAndEveryMenuItRunsIn) {
  shutdownRequested = false;
  Menu sub(&flow_);
  Menu outer(&flow_);
  ProbeItem* opener = add(outer, "Sub");
  opener->onActivate = [&sub](Menu&) { sub.run(); };
  int updates = 0;
  sub.append(std::make_unique<QuitInTheMiddleItem>(&updates));
  test::pushKey(SDLK_RETURN);  // the outer menu opens the submenu,
  test::pushKey(SDLK_RETURN);  // which starts the game
  outer.run();
  EXPECT_TRUE(shutdownRequested);
  EXPECT_EQ(updates, 3) << "the frame the event came in is the last";
  EXPECT_EQ(log_, (Log{"Sub: activate", "Sub: label"}));
  shutdownRequested = false;
}

TEST_F(MenuLoop, SceneEntryRunsItsSceneThenLeavesAStillEmptyFlow) {
  Menu menu(&flow_);
  int updates = 0;
  bool deleted = false;
  menu.append(std::make_unique<ShortSceneItem>(&updates, &deleted));
  flow_.line = "Ink";
  for (int n = 0; n < 5; ++n) flow_.advance();
  const float total = flow_.solver.ink.total;
  ASSERT_NE(total, 0.0f);

  menu.currentItem().activate(menu);
  EXPECT_EQ(updates, 3);
  EXPECT_TRUE(deleted);
  for (const FloatGrid* grid : {&flow_.solver.u, &flow_.solver.v, &flow_.solver.ink.value}) {
    for (std::size_t n = 0; n < grid->size(); ++n) ASSERT_EQ(grid->data()[n], 0.0f);
  }
  EXPECT_EQ(flow_.solver.ink.total, total);
}

// Lit pixels of the back buffer's picture whose world x lies in [x0, x1).
int litColumns(float x0, float x1) {
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  std::vector<std::uint8_t> rgb(static_cast<std::size_t>(viewport[2]) * viewport[3] * 3);
  glPixelStorei(GL_PACK_ALIGNMENT, 1);
  glReadPixels(viewport[0], viewport[1], viewport[2], viewport[3], GL_RGB, GL_UNSIGNED_BYTE,
               rgb.data());
  int lit = 0;
  for (int py = 0; py < viewport[3]; ++py) {
    for (int px = 0; px < viewport[2]; ++px) {
      const float x = (px + 0.5f) * 300 / viewport[2];
      const std::uint8_t* p = &rgb[(static_cast<std::size_t>(py) * viewport[2] + px) * 3];
      lit += x >= x0 && x < x1 && std::max({p[0], p[1], p[2]}) > 60;
    }
  }
  return lit;
}

TEST_F(MenuLoop, OptionsApplyASmallerModeAndTheLettersStillDraw) {
  SDL_Rect** modes = SDL_ListModes(nullptr, SDL_OPENGL | SDL_FULLSCREEN);
  if (modes == nullptr || modes == reinterpret_cast<SDL_Rect**>(-1) || modes[0] == nullptr ||
      modes[1] == nullptr || modes[0]->w != 1024 || modes[0]->h != 768) {
    GTEST_SKIP() << "needs a 1024x768 display that lists smaller modes (Xvfb does)";
  }
  const int width = modes[1]->w, height = modes[1]->h;
  const test::TempDir config;
  settingsPath = (config.path() / "inkfly" / "settings").string();

  Menu main(&flow_);
  main.append(std::make_unique<OptionsItem>(&flow_));
  // One batch for the submenu: the next smaller mode, apply it, leave.
  test::pushKey(SDLK_LEFT);
  test::pushKey(SDLK_RETURN);
  test::pushKey(SDLK_ESCAPE);
  main.currentItem().activate(main);
  EXPECT_EQ(screenWidth, width);
  EXPECT_EQ(screenHeight, height);
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  const PictureArea picture = pictureArea(width, height);
  EXPECT_EQ(viewport[2], picture.width) << "the 4:3 picture inside the mode";
  EXPECT_EQ(viewport[3], picture.height);
  const SettingsRead saved = readSettings(settingsPath);
  EXPECT_EQ(saved.problem, "");
  EXPECT_EQ(saved.settings, (Settings{width, height, true})) << "the mode is kept for the next run";

  // The main menu's line, poured and drawn at the new mode.
  for (int frame = 0; frame < 25; ++frame) {
    main.writeLine();
    flow_.advance();
    glClear(GL_COLOR_BUFFER_BIT);
    glLoadIdentity();
    flow_.draw();
  }
  EXPECT_GT(litColumns(20, 280), 2000) << "ink letters in the band";
  EXPECT_EQ(litColumns(285, 300), 0) << "nothing beyond the band";

  screenWidth = 1024;
  screenHeight = 768;
  setVideoMode();
  settingsPath = "settings";
}

}  // namespace
}  // namespace inkfly
