#pragma once

namespace inkfly {

// Full screen, SDL asks the window manager to make the game's window cover the screen
// and draws as though it did. With no window manager (an arcade cabinet, a kiosk,
// `xinit inkfly`) nobody does: the window stays where and as large as it was made, a
// mode-sized window in the middle of a larger screen showing a magnified corner of the
// picture, or hanging off the edges of a smaller one. So when the X server has no
// window manager (none announces itself on the root window, as EWMH asks), the program
// places its window itself after each mode change: over the whole screen in full
// screen, centred at its own size in a window. With a window manager, or on a display
// that is not X, it leaves the window alone.
void placeWindowWithoutWindowManager(bool fullScreen);

}  // namespace inkfly
