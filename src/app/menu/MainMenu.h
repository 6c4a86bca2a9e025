#pragma once

#include <memory>

#include "app/menu/Menu.h"

namespace inkfly {

class TextFlow;

// The menu the game starts at: One Player, Two Players, Options, High Scores, Quit,
// in that order, with "One Player" current. Their ink alternates negative, positive,
// negative, positive, negative.
std::unique_ptr<Menu> buildMainMenu(TextFlow* textFlow);

}  // namespace inkfly
