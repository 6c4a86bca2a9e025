// The options' entries: the video mode over given lists of modes, and the display
// (applying either needs a window: see the menu's OpenGL tests and Display_e2etest).

#include "app/menu/VideoModeItem.h"

#include <gtest/gtest.h>

#include <vector>

#include "app/Globals.h"
#include "app/menu/FullScreenItem.h"
#include "app/menu/Menu.h"

namespace inkfly {
namespace {

// A list in SDL_ListModes' form: null-terminated pointers, largest first.
class ModeList {
 public:
  // The pointers refer to elements of modes_, so that vector must not grow or be replaced once
  // they are taken. A copy of a ModeList would still point into the original.
  explicit ModeList(std::vector<SDL_Rect> modes) : modes_(std::move(modes)) {
    for (SDL_Rect& mode : modes_) pointers_.push_back(&mode);
    // Added even when there are no modes, so an empty list is a valid pointer to a null entry,
    // which is a different case from a null list.
    pointers_.push_back(nullptr);
  }
  SDL_Rect** get() { return pointers_.data(); }

 private:
  std::vector<SDL_Rect> modes_;
  std::vector<SDL_Rect*> pointers_;
};

SDL_Rect mode(Uint16 w, Uint16 h) { return SDL_Rect{0, 0, w, h}; }

// The item takes the current mode from the global screen size, so tests that change it do so
// before building the item. TearDown puts back 1024x768, which other tests here count on as the
// current mode.
class VideoModeItemTest : public ::testing::Test {
 protected:
  void TearDown() override {
    screenWidth = 1024;
    screenHeight = 768;
  }
  Menu menu_{nullptr};  // the entry does not use its menu
};

struct Shown {
  const char* label;
  bool positive;
};

// Label and ink are checked together, since the ink has to follow the selection as it moves; the
// argument when names the step in a failure.
void expectShown(const MenuItem& item, const Shown& shown, const char* when) {
  EXPECT_EQ(item.label(), shown.label) << when;
  EXPECT_EQ(item.positiveInk(), shown.positive) << when << ": " << shown.label;
}

TEST_F(VideoModeItemTest, LeftGoesToSmallerModesAndRightToLargerWithAlternatingInk) {
  ModeList modes({mode(1280, 1024), mode(1024, 768), mode(800, 600), mode(640, 480)});
  VideoModeItem item(modes.get());
  expectShown(item, {"1024x768", true}, "at first: the current mode, in positive ink");
  item.left(menu_);
  expectShown(item, {"800x600", false}, "Left");
  item.left(menu_);
  expectShown(item, {"640x480", true}, "Left twice");
  item.left(menu_);
  expectShown(item, {"640x480", true}, "Left at the smallest");
  // From 640x480, the three steps pass 800x600 and 1024x768 and end at 1280x1024. That is one away
  // from the current mode, hence negative ink.
  for (int n = 0; n < 3; ++n) item.right(menu_);
  expectShown(item, {"1280x1024", false}, "Right to the largest");
  item.right(menu_);
  expectShown(item, {"1280x1024", false}, "Right at the largest");
}

TEST_F(VideoModeItemTest, CurrentModeMissingFromTheListStartsAtTheLargest) {
  screenWidth = 800;
  screenHeight = 600;
  // Each smaller mode shares one dimension with 800x600, so matching by width or height alone
  // would wrongly start at 800x480 or 640x600.
  ModeList modes({mode(1024, 768), mode(800, 480), mode(640, 600)});
  VideoModeItem item(modes.get());
  expectShown(item, {"1024x768", true}, "at first");
  item.left(menu_);
  expectShown(item, {"800x480", false}, "Left");
}

TEST_F(VideoModeItemTest, ModesWhosePictureCannotHoldTheTextAreNotOffered) {
  // The picture is the mode's 4:3 part: 864x486 shows 648x486, 640x400 only 533x400.
  ModeList modes({mode(1024, 768), mode(864, 486), mode(720, 480), mode(640, 480), mode(640, 400),
                  mode(320, 240)});
  VideoModeItem item(modes.get());
  // Three steps are enough to go from 1024x768 to 640x480; the other three would reach 640x400 or
  // 320x240 if those were offered. Three changes of ink from positive end in negative.
  for (int n = 0; n < 6; ++n) item.left(menu_);
  expectShown(item, {"640x480", false}, "Left to the smallest offered");
  EXPECT_EQ(item.modes.size(), 4u);
}

TEST_F(VideoModeItemTest, WithoutAListOfSizesTheCurrentSizeIsTheOneEntry) {
  // A size other than the usual 1024x768, so the label can only have come from the current screen
  // size and not from a default.
  screenWidth = 1152;
  screenHeight = 864;
  ModeList empty({});
  // SDL's "no mode", "any size", and an empty list.
  for (SDL_Rect** listed :
       {static_cast<SDL_Rect**>(nullptr), reinterpret_cast<SDL_Rect**>(-1), empty.get()}) {
    VideoModeItem item(listed);
    expectShown(item, {"1152x864", true}, "at first");
    // With one entry both arrows have nowhere to go, and the ink must not flip on a press that
    // changes nothing.
    item.left(menu_);
    item.right(menu_);
    item.right(menu_);
    expectShown(item, {"1152x864", true}, "after Left and Right");
  }
}

TEST_F(VideoModeItemTest, TheDisplayEntryShowsTheChoiceInUseInPositiveInkAndEitherArrowTheOther) {
  // Run with either choice in use, because positive ink marks the display in use and not a
  // particular label: "Window" is positive in one pass and negative in the other.
  for (bool inUse : {true, false}) {
    // Set before the item is built, as its starting choice comes from this global.
    fullScreen = inUse;
    FullScreenItem item;
    const Shown current{inUse ? "Full Screen" : "Window", true};
    const Shown other{inUse ? "Window" : "Full Screen", false};
    expectShown(item, current, "at first");
    item.right(menu_);
    expectShown(item, other, "Right");
    item.right(menu_);
    expectShown(item, current, "Right twice");
    item.left(menu_);
    expectShown(item, other, "Left");
  }
  // The fixture's TearDown resets the screen size but not this flag, so it is put back here.
  fullScreen = true;
}

}  // namespace
}  // namespace inkfly
