/*
 * Nests a second menu loop inside the first: activate() returns only when the submenu ends, and
 * shutdownRequested then ends the outer menu too.
 */
#include "app/menu/OptionsItem.h"

#include <memory>

#include "app/menu/FullScreenItem.h"
#include "app/menu/VideoModeItem.h"

namespace inkfly {

OptionsItem::OptionsItem(TextFlow* textFlow) : MenuItem("Options"), submenu(textFlow) {
  submenu.append(std::make_unique<VideoModeItem>());
  submenu.append(std::make_unique<FullScreenItem>());
}

void OptionsItem::activate(Menu&) { submenu.run(); }

bool OptionsItem::positiveInk() const { return false; }

}  // namespace inkfly
