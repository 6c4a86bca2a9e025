#pragma once

#include "app/menu/MenuItem.h"

namespace inkfly {

// "Quit": ends the game at once, from inside the menu loop.
class QuitItem : public MenuItem {
 public:
  QuitItem();
  // SDL_Quit() and exit status 0; nothing else is torn down on this path.
  void activate(Menu& menu) override;
  bool positiveInk() const override;
};

}  // namespace inkfly
