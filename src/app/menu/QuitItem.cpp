/*
 * Leaves by std::exit, which does not unwind the stack, so the main menu held in run() is not
 * destroyed.
 */
#include "app/menu/QuitItem.h"

#include <SDL.h>

#include <cstdlib>

namespace inkfly {

QuitItem::QuitItem() : MenuItem("Quit") {}

void QuitItem::activate(Menu&) {
  SDL_Quit();
  std::exit(0);
}

bool QuitItem::positiveInk() const { return false; }

}  // namespace inkfly
