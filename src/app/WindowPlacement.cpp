#include "app/WindowPlacement.h"

#include <SDL.h>
#include <SDL_syswm.h>

// SDL_syswm.h brings in Xlib when SDL is built for X11, as Debian's is.
#if defined(SDL_VIDEO_DRIVER_X11)
#include <X11/Xatom.h>
#include <X11/Xlib.h>
#endif

namespace inkfly {

#if defined(SDL_VIDEO_DRIVER_X11)

namespace {

// Whether a window manager has announced itself: EWMH managers put the property
// _NET_SUPPORTING_WM_CHECK on the root window (SDL itself asks the same question).
bool hasWindowManager(Display* display, Window root) {
  const Atom check = XInternAtom(display, "_NET_SUPPORTING_WM_CHECK", True);
  if (check == None) return false;  // no client ever named it
  Atom type = None;
  int format = 0;
  unsigned long items = 0, after = 0;
  unsigned char* value = nullptr;
  const int status = XGetWindowProperty(display, root, check, 0, 1, False, XA_WINDOW, &type,
                                        &format, &items, &after, &value);
  if (value != nullptr) XFree(value);
  return status == Success && type == XA_WINDOW && items == 1;
}

}  // namespace

void placeWindowWithoutWindowManager(bool fullScreen) {
  SDL_SysWMinfo info;
  SDL_VERSION(&info.version);
  if (SDL_GetWMInfo(&info) <= 0 || info.subsystem != SDL_SYSWM_X11) return;
  Display* display = info.info.x11.display;
  const Window window = info.info.x11.window;
  if (display == nullptr || window == 0) return;

  info.info.x11.lock_func();
  const Window root = DefaultRootWindow(display);
  if (!hasWindowManager(display, root)) {
    XWindowAttributes screen{}, own{};
    if (XGetWindowAttributes(display, root, &screen) != 0 &&
        XGetWindowAttributes(display, window, &own) != 0) {
      if (fullScreen) {
        XMoveResizeWindow(display, window, 0, 0, screen.width, screen.height);
      } else {
        XMoveWindow(display, window, (screen.width - own.width) / 2,
                    (screen.height - own.height) / 2);
      }
      XRaiseWindow(display, window);
      XSync(display, False);
    }
  }
  info.info.x11.unlock_func();
}

#else

void placeWindowWithoutWindowManager(bool) {}

#endif

}  // namespace inkfly
