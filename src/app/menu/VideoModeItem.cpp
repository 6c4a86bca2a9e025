/*
 * Filters SDL's mode list at construction into a copy of its own, then moves an index through that
 * copy. Only activate() writes the chosen size to the globals and switches the display. The list
 * runs from largest to smallest, so a higher index means a smaller mode.
 */
#include "app/menu/VideoModeItem.h"

#include "app/Globals.h"
#include "app/Video.h"

namespace inkfly {

VideoModeItem::VideoModeItem()
    : VideoModeItem(SDL_ListModes(nullptr, SDL_OPENGL | SDL_FULLSCREEN)) {}

std::vector<SDL_Rect> offeredModes(SDL_Rect** listed) {
  std::vector<SDL_Rect> offered;
  // The -1 is a marker, not an address, so it must be caught before the loop dereferences the
  // list.
  if (listed == nullptr || listed == reinterpret_cast<SDL_Rect**>(-1)) return offered;
  for (int n = 0; listed[n] != nullptr; ++n) {
    const PictureArea picture = pictureArea(listed[n]->w, listed[n]->h);
    if (picture.width >= kMinPictureWidth && picture.height >= kMinPictureHeight) {
      offered.push_back(*listed[n]);
    }
  }
  return offered;
}

bool displayOffers(int width, int height) {
  const std::vector<SDL_Rect> offered =
      offeredModes(SDL_ListModes(nullptr, SDL_OPENGL | SDL_FULLSCREEN));
  if (offered.empty()) return true;
  for (const SDL_Rect& mode : offered) {
    if (mode.w == width && mode.h == height) return true;
  }
  return false;
}

VideoModeItem::VideoModeItem(SDL_Rect** listed) : MenuItem(""), modes(offeredModes(listed)) {
  if (modes.empty()) {
    // Keeps modes non-empty, which label() and activate() rely on when they index it without a
    // check.
    modes.push_back(
        SDL_Rect{0, 0, static_cast<Uint16>(screenWidth), static_cast<Uint16>(screenHeight)});
  }
  // Start at the current mode; if the display does not list it, at the largest.
  modeIndex = 0;
  for (int n = 0; n < static_cast<int>(modes.size()); ++n) {
    if (modes[n].w == screenWidth && modes[n].h == screenHeight) {
      modeIndex = n;
      break;
    }
  }
  // Makes inkParity + modeIndex odd at the starting mode: starting at index 2 gives parity 1 and
  // sum 3, positive; moving to index 3 gives 4, negative.
  inkParity = (modeIndex + 1) % 2;
}

void VideoModeItem::activate(Menu&) {
  screenWidth = modes[modeIndex].w;
  screenHeight = modes[modeIndex].h;
  setVideoMode();
  saveVideoSettings();
}

void VideoModeItem::left(Menu&) {
  if (modeIndex + 1 < static_cast<int>(modes.size())) ++modeIndex;  // smaller
}

void VideoModeItem::right(Menu&) {
  if (modeIndex > 0) --modeIndex;  // larger
}

bool VideoModeItem::positiveInk() const { return (inkParity + modeIndex) % 2 == 1; }

std::string VideoModeItem::label() const {
  return std::to_string(modes[modeIndex].w) + "x" + std::to_string(modes[modeIndex].h);
}

}  // namespace inkfly
