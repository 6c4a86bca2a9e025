/*
 * Assembles the start menu, handing the same text flow to it and to the Options submenu.
 */
#include "app/menu/MainMenu.h"

#include "app/menu/HighScoresItem.h"
#include "app/menu/OnePlayerItem.h"
#include "app/menu/OptionsItem.h"
#include "app/menu/QuitItem.h"
#include "app/menu/TwoPlayersItem.h"

namespace inkfly {

std::unique_ptr<Menu> buildMainMenu(TextFlow* textFlow) {
  auto menu = std::make_unique<Menu>(textFlow);
  // Each append makes the first entry current again, so whichever is added first is where the menu
  // starts.
  menu->append(std::make_unique<OnePlayerItem>());
  menu->append(std::make_unique<TwoPlayersItem>());
  menu->append(std::make_unique<OptionsItem>(textFlow));
  menu->append(std::make_unique<HighScoresItem>());
  menu->append(std::make_unique<QuitItem>());
  return menu;
}

}  // namespace inkfly
