#pragma once

#include "app/menu/Menu.h"
#include "app/menu/MenuItem.h"

namespace inkfly {

class TextFlow;

// "Options": a submenu of two entries, the video mode and the display (full screen or
// a window), written into the same text flow as the main menu. Escape in the submenu
// returns to the main menu.
class OptionsItem : public MenuItem {
 public:
  explicit OptionsItem(TextFlow* textFlow);
  // Runs the submenu; the menu passed in is not used.
  void activate(Menu& menu) override;
  bool positiveInk() const override;

  Menu submenu;  // owns the VideoModeItem, built once with the display's modes, and the
                 // FullScreenItem
};

}  // namespace inkfly
