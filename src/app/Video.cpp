#include "app/Video.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>
#include <SDL_image.h>

#include <algorithm>
#include <cstdlib>
#include <iostream>

#include "app/Globals.h"
#include "app/SettingsFile.h"
#include "app/WindowPlacement.h"
#include "app/menu/VideoModeItem.h"
#include "draw/GraphicsContext.h"
#include "draw/MediaFile.h"

namespace inkfly {

namespace {

constexpr const char* kTitle = "Inkfly";
constexpr const char* kIconFile = "media/icon.png";

// The desktop's size, as SDL reports it before the game has set a mode of its own
// (afterwards it reports the game's mode). 0 x 0 until then, or where SDL cannot tell.
int desktopWidth = 0;
int desktopHeight = 0;

void rememberDesktopSize() {
  static bool remembered = false;
  if (remembered) return;
  remembered = true;
  const SDL_VideoInfo* info = SDL_GetVideoInfo();
  if (info != nullptr && info->current_w > 0 && info->current_h > 0) {
    desktopWidth = info->current_w;
    desktopHeight = info->current_h;
  }
}

// The title task switchers show, and the game's icon (the one the desktop entry
// names, drawn by tools/spritegen.cpp). An icon that cannot be read costs only the
// icon: the game says so and goes on.
void setTitleAndIcon() {
  SDL_WM_SetCaption(kTitle, kTitle);
  const MediaFile file = readMediaFile(kIconFile);
  SDL_Surface* icon = nullptr;
  if (file.error.empty()) {
    SDL_RWops* stream = SDL_RWFromConstMem(file.bytes.data(), static_cast<int>(file.bytes.size()));
    if (stream != nullptr) icon = IMG_LoadTyped_RW(stream, 1, const_cast<char*>("PNG"));
  }
  if (icon == nullptr) {
    std::cerr << "Couldn't load " << kIconFile << ": "
              << (file.error.empty() ? SDL_GetError() : file.error) << std::endl;
    return;
  }
  SDL_WM_SetIcon(icon, nullptr);  // SDL keeps a copy
  SDL_FreeSurface(icon);
}

}  // namespace

PictureArea pictureArea(int width, int height) {
  // Wider than 4:3 (width / height > 4 / 3, in integers): the full height, bars at the
  // sides; otherwise the full width, bars above and below.
  PictureArea area;
  if (width * 3 > height * 4) {
    area.height = height;
    area.width = height * 4 / 3;
  } else {
    area.width = width;
    area.height = width * 3 / 4;
  }
  area.x = (width - area.width) / 2;
  area.y = (height - area.height) / 2;
  return area;
}

WindowSize windowSizeFor(int width, int height, int desktopWidth, int desktopHeight) {
  if (desktopWidth <= 0 || desktopHeight <= 0 || (width <= desktopWidth && height <= desktopHeight))
    return {width, height};
  // The tighter of the two sides decides, in integers: width / height stays the mode's.
  if (static_cast<long>(desktopWidth) * height <= static_cast<long>(desktopHeight) * width) {
    return {desktopWidth, static_cast<int>(static_cast<long>(height) * desktopWidth / width)};
  }
  return {static_cast<int>(static_cast<long>(width) * desktopHeight / height), desktopHeight};
}

void setVideoMode() {
  if (!trySetVideoMode()) {
    std::cerr << "Failed to set video mode: " << SDL_GetError();
    std::exit(1);
  }
}

bool trySetVideoMode() {
  rememberDesktopSize();
  // Swaps wait for the display where the driver can (Mesa's software renderer cannot:
  // the menu loop then rests by itself, see FramePacer.h).
  SDL_GL_SetAttribute(SDL_GL_SWAP_CONTROL, 1);
  // Full screen, SDL shows the mode scaled to the whole screen, keeping its shape; in
  // a window, the window has the mode's size, or as much of it as the screen holds.
  const WindowSize size =
      fullScreen ? WindowSize{screenWidth, screenHeight}
                 : windowSizeFor(screenWidth, screenHeight, desktopWidth, desktopHeight);
  const Uint32 flags = SDL_OPENGL | (fullScreen ? SDL_FULLSCREEN : 0);
  SDL_Surface* surface = SDL_SetVideoMode(size.width, size.height, 0, flags);
  if (surface == nullptr) return false;
  placeWindowWithoutWindowManager(fullScreen);

  const PictureArea area = pictureArea(surface->w, surface->h);
  glViewport(area.x, area.y, area.width, area.height);
  // The bars: every frame clears the whole frame, the viewport only limits drawing.
  glClearColor(0, 0, 0, 1);
  // Texturing stays on for the whole run; outside a texture binding texture 0 (no
  // image) is bound, so plain shapes come out untextured.
  glEnable(GL_TEXTURE_2D);
  glMatrixMode(GL_PROJECTION);
  glLoadIdentity();
  gluOrtho2D(0, 300, 0, 225);
  glMatrixMode(GL_MODELVIEW);
  glLoadIdentity();
  // The texture cache and the ink's texture make their objects again.
  contextRecreated();
  return true;
}

void saveVideoSettings() {
  const std::string error = writeSettings(settingsPath, {screenWidth, screenHeight, fullScreen});
  if (!error.empty()) std::cerr << "Couldn't save " << settingsPath << ": " << error << std::endl;
}

void initialisePlatform() {
  if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) == -1) {
    std::cout << "Couldn't initialize SDL: " << SDL_GetError() << "\n";
  }
  if (!displayOffers(screenWidth, screenHeight)) {
    screenWidth = Settings{}.width;
    screenHeight = Settings{}.height;
  }
  setTitleAndIcon();
  // A remembered mode that the display refuses (a settings file edited by hand, or
  // written on another screen) costs only the setting: the game starts in its own mode.
  if (!trySetVideoMode()) {
    const Settings defaults;
    if (screenWidth != defaults.width || screenHeight != defaults.height) {
      std::cerr << "Couldn't set the remembered video mode " << screenWidth << "x"
                << screenHeight << ": " << SDL_GetError() << "; starting at " << defaults.width
                << "x" << defaults.height << std::endl;
      screenWidth = defaults.width;
      screenHeight = defaults.height;
    }
    setVideoMode();  // exits with the message and status 1 if even that is refused
  }
  // The first joystick that opens steers; it is never closed. No joystick is fine.
  for (int i = 0; i < SDL_NumJoysticks(); ++i) {
    if (SDL_JoystickOpen(i) != nullptr) {
      SDL_JoystickEventState(SDL_ENABLE);
      break;
    }
  }
  SDL_ShowCursor(SDL_DISABLE);
}

}  // namespace inkfly
