// The entry point: start-up, the main menu, shutdown.

#include <SDL.h>

#include <cstdint>
#include <ctime>
#include <memory>

#include "menu/MainMenu.h"
#include "render/TextFlow.h"
#include "shell/Globals.h"
#include "shell/Random.h"
#include "shell/Video.h"

int main(int, char**) {
  // The game's own generator, never the C library's.
  inkfly::srand(static_cast<std::uint32_t>(std::time(nullptr)));
  inkfly::initialisePlatform();
  inkfly::textFlow = new inkfly::TextFlow;  // exits with status 1 if the font fails

  std::unique_ptr<inkfly::Menu> mainMenu = inkfly::buildMainMenu(inkfly::textFlow);
  mainMenu->run();  // returns on Escape; "Quit" ends the process from inside

  // Shutdown, in this order: the text flow (its font and grids), SDL, the menus.
  delete inkfly::textFlow;
  inkfly::textFlow = nullptr;
  SDL_Quit();
  mainMenu.reset();
  return 0;
}
