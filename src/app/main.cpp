// The entry point: start-up, the main menu, shutdown.

#include <SDL.h>

#include <cstdint>
#include <ctime>
#include <iostream>
#include <memory>
#include <new>

#include "app/CommandLine.h"
#include "app/Globals.h"
#include "app/QuitSignals.h"
#include "app/SettingsFile.h"
#include "app/Video.h"
#include "app/menu/MainMenu.h"
#include "draw/BitmapText.h"
#include "draw/GameSprites.h"
#include "draw/TextFlow.h"
#include "game/base/Random.h"
#include "game/scores/LocalScoreTable.h"

namespace {

// The settings the player chose last time, then what the command line says for this
// run. A damaged or unreadable settings file costs only the settings: the game starts
// with the defaults and says why, once.
void takeUpSettings(const inkfly::CommandLine& line) {
  inkfly::settingsPath = line.settingsPath;
  const inkfly::SettingsRead remembered = inkfly::readSettings(inkfly::settingsPath);
  if (!remembered.problem.empty()) {
    std::cerr << "Couldn't read " << inkfly::settingsPath << ": " << remembered.problem
              << "; starting with the default settings" << std::endl;
  }
  inkfly::screenWidth = remembered.settings.width;
  inkfly::screenHeight = remembered.settings.height;
  inkfly::fullScreen = line.fullScreen.value_or(remembered.settings.fullScreen);
}

int run(const inkfly::CommandLine& line) {
  // The game's own generator, never the C library's.
  inkfly::srand(static_cast<std::uint32_t>(std::time(nullptr)));
  takeUpSettings(line);
  inkfly::catchQuitSignals();  // before SDL starts, which then leaves them to the game
  inkfly::ignoreWriteSignals();
  // Replays that games which ended abnormally left behind, owned by no entry.
  inkfly::LocalScoreTable().removeOrphanReplays();
  inkfly::initialisePlatform();
  // GLUT's bitmap font opens an X connection of its own: at start-up, so that a display
  // that takes no more clients ends the game here with GLUT's message and status 1,
  // not in the middle of a menu.
  inkfly::initialiseBitmapText();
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

}  // namespace

int main(int argc, char** argv) {
  const inkfly::CommandLine line = inkfly::parseCommandLine(argc, argv);
  if (!line.error.empty()) {
    std::cerr << "inkfly: " << line.error << "\n" << inkfly::kUsage;
    return 2;
  }
  if (line.help) {
    std::cout << inkfly::kUsage;
    return 0;
  }
  try {
    return run(line);
  } catch (const std::bad_alloc&) {
    // Out of memory at start-up or in the middle of a game (a game that cannot even be
    // created goes back to the menu instead; see SceneItem): one message, status 1,
    // rather than an abort.
    std::cerr << "Not enough memory to run the game" << std::endl;
    return 1;
  }
}
