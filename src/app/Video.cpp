#include "app/Video.h"

#include <GL/gl.h>
#include <GL/glu.h>
#include <SDL.h>

#include <cstdlib>
#include <iostream>

#include "app/Globals.h"
#include "draw/GraphicsContext.h"

namespace inkfly {

void setVideoMode() {
  if (SDL_SetVideoMode(screenWidth, screenHeight, 0, SDL_OPENGL | SDL_FULLSCREEN) == nullptr) {
    std::cerr << "Failed to set video mode: " << SDL_GetError();
    std::exit(1);
  }
  glViewport(0, 0, screenWidth, screenHeight);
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
}

void initialisePlatform() {
  if (SDL_Init(SDL_INIT_TIMER | SDL_INIT_VIDEO | SDL_INIT_JOYSTICK) == -1) {
    std::cout << "Couldn't initialize SDL: " << SDL_GetError() << "\n";
  }
  setVideoMode();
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
