#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "app/menu/MenuItem.h"

namespace inkfly {

// The modes the options offer out of a list in SDL_ListModes' form (null-terminated,
// largest first): those whose picture (pictureArea, the 4:3 part the game draws in)
// holds the game's text, kMinPictureWidth x kMinPictureHeight or more (Video.h), in the
// list's order. Empty when SDL lists no sizes (null: no mode; -1: any size).
std::vector<SDL_Rect> offeredModes(SDL_Rect** listed);

// Whether the display offers the mode width x height, or cannot tell (lists no sizes).
bool displayOffers(int width, int height);

// The Options menu's video mode entry: shows a video mode as "<width>x<height>"; Left
// picks the next smaller mode, Right the next larger, Return switches to it, full
// screen or in a window as the display entry says, and keeps it in the settings.
class VideoModeItem : public MenuItem {
 public:
  // The OpenGL modes the display offers (offeredModes), starting at the current one.
  VideoModeItem();
  // The same from a list in SDL_ListModes' form. When it offers no sizes the entry
  // offers just the current size, so that the options show something true and Return
  // re-applies the mode that works.
  explicit VideoModeItem(SDL_Rect** listed);

  // Switches the display to the shown mode (setVideoMode; a refused mode ends the
  // game with status 1) and saves the settings.
  void activate(Menu& menu) override;
  void left(Menu& menu) override;
  void right(Menu& menu) override;
  // Alternates from mode to mode; the mode current at start-up is positive.
  bool positiveInk() const override;
  std::string label() const override;

  // A copy of SDL's list, so it stays valid whatever SDL does with its own; never
  // empty.
  std::vector<SDL_Rect> modes;
  int modeIndex = 0;  // the mode shown
  int inkParity = 0;  // 0 or 1, fixed at construction
};

}  // namespace inkfly
