/*
 * The arrows change only the shown choice, and with it the label and ink; the display changes when
 * activate() copies that choice to the global.
 */
#include "app/menu/FullScreenItem.h"

#include "app/Globals.h"
#include "app/Video.h"

namespace inkfly {

FullScreenItem::FullScreenItem() : MenuItem(""), shownFullScreen(fullScreen) {}

void FullScreenItem::activate(Menu&) {
  // Stored before the two calls below, which take no arguments.
  fullScreen = shownFullScreen;
  setVideoMode();
  saveVideoSettings();
}

// Two choices: either arrow goes to the other one.
void FullScreenItem::left(Menu&) { shownFullScreen = !shownFullScreen; }
void FullScreenItem::right(Menu&) { shownFullScreen = !shownFullScreen; }

bool FullScreenItem::positiveInk() const { return shownFullScreen == fullScreen; }

std::string FullScreenItem::label() const { return shownFullScreen ? "Full Screen" : "Window"; }

}  // namespace inkfly
