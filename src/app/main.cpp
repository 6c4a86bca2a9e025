// The entry point: start-up, the main menu, shutdown.

#include <SDL.h>

#include <cstdint>
#include <ctime>
#include <memory>

#include "app/Globals.h"
#include "app/QuitSignals.h"
#include "app/Video.h"
#include "app/menu/MainMenu.h"
#include "draw/GameSprites.h"
#include "draw/TextFlow.h"
#include "game/base/Random.h"

int main(int, char**) {
  // The game's own generator, never the C library's.
  inkfly::srand(static_cast<std::uint32_t>(std::time(nullptr)));
  inkfly::catchQuitSignals();  // before SDL starts, which then leaves them to the game
  inkfly::initialisePlatform();
  inkfly::textFlow = new inkfly::TextFlow;  // exits with status 1 if the font fails
  inkfly::preloadGameSprites();             // exits with status 1 if a sprite fails

  std::unique_ptr<inkfly::Menu> mainMenu = inkfly::buildMainMenu(inkfly::textFlow);
  // Returns on Escape, or on the quit event a signal arrives as; "Quit" ends the
  // process from inside.
  mainMenu->run();

  // Shutdown, in this order: the text flow (its font and grids), SDL, the menus.
  delete inkfly::textFlow;
  inkfly::textFlow = nullptr;
  SDL_Quit();
  mainMenu.reset();
  return 0;
}
