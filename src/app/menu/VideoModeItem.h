#pragma once

#include <SDL.h>

#include <string>
#include <vector>

#include "app/menu/MenuItem.h"

namespace inkfly {

// The Options menu's one entry: shows a full-screen video mode as "<width>x<height>";
// Left picks the next smaller mode, Right the next larger, Return switches to it.
class VideoModeItem : public MenuItem {
 public:
  // The full-screen OpenGL modes the display offers, starting at the current one.
  VideoModeItem();
  // The same from a list in SDL_ListModes' form: a null-terminated list, largest
  // first, or null (no mode) or -1 (any size). When SDL lists no sizes (those two,
  // or an empty list) the entry offers just the current size, so that the options
  // show something true and Return re-applies the mode that works.
  explicit VideoModeItem(SDL_Rect** listed);

  // Switches the display to the shown mode (setVideoMode; a refused mode ends the
  // game with status 1).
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
