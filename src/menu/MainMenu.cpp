/*
 * Builds the main menu over the given text flow and hands its ownership to the caller. Append
 * order matters: the display test reaches Options by pressing Down twice.
 */
#include "menu/MainMenu.h"

#include "menu/HighScoresItem.h"
#include "menu/OnePlayerItem.h"
#include "menu/OptionsItem.h"
#include "menu/QuitItem.h"
#include "menu/TwoPlayersItem.h"

namespace inkfly {

std::unique_ptr<Menu> buildMainMenu(TextFlow* textFlow) {
  auto menu = std::make_unique<Menu>(textFlow);
  menu->append(std::make_unique<OnePlayerItem>());
  menu->append(std::make_unique<TwoPlayersItem>());
  menu->append(std::make_unique<OptionsItem>(textFlow));
  menu->append(std::make_unique<HighScoresItem>());
  menu->append(std::make_unique<QuitItem>());
  return menu;
}

}  // namespace inkfly
