#include "app/menu/Menu.h"

#include <GL/gl.h>

#include <iterator>
#include <utility>

#include "app/FramePacer.h"
#include "app/Globals.h"
#include "app/QuitSignals.h"
#include "draw/DirectionMarker.h"
#include "draw/TextFlow.h"
#include "game/base/FramePart.h"

namespace inkfly {

namespace {

// Ink per lit pixel per frame, and the force that makes the letters drift: up and
// right in positive ink, down and left in negative ink.
constexpr float kInkAmount = 0.015f;
constexpr float kForceX = 0.006f;
constexpr float kForceY = 0.016f;

// The menus' pace: the text flow takes one step per frame, 60 a second at most, which
// is what a display waited for gives, and the menus take less than half of a processor
// core, however slow the drawing (FramePacer.h): a little less, so that what the frames
// measure of themselves leaves room for the loop around them. Shared by every menu, so
// that a submenu goes on at the pace of the menu it runs in.
constexpr int kMenuFramesPerSecond = 60;
constexpr double kMenuCoreShare = 0.45;
FramePacer& menuPacer() {
  static FramePacer pacer(kMenuFramesPerSecond, kMenuCoreShare);
  return pacer;
}

}  // namespace

Menu::Menu(TextFlow* textFlow) : textFlow(textFlow), current(items.end()) {}

Menu::~Menu() {
  while (!items.empty()) items.pop_front();
}

void Menu::append(std::unique_ptr<MenuItem> item) {
  items.push_back(std::move(item));
  current = items.begin();
}

void Menu::run() {
  done = false;
  for (;;) {
    handleEvents();
    showFrame();
    if (done || shutdownRequested) return;
    menuPacer().rest();
  }
}

void Menu::showFrame() {
  writeLine();
  textFlow->advance();
  glClear(GL_COLOR_BUFFER_BIT);
  glLoadIdentity();
  textFlow->draw();
  const FramePartScope part(FramePart::kSwap);
  SDL_GL_SwapBuffers();  // waits for the display where the driver can (Video.h)
}

void Menu::handleEvents() {
  postQuitOnSignal();
  SDL_Event event;
  // Once the game is shutting down nothing more is acted on: an activation later in the
  // batch would start a scene or a submenu the game is leaving.
  while (!shutdownRequested && SDL_PollEvent(&event)) handleEvent(event);
}

void Menu::handleEvent(const SDL_Event& event) {
  switch (event.type) {
    case SDL_KEYDOWN:
      switch (event.key.keysym.sym) {
        case SDLK_RETURN:
        case SDLK_SPACE:
        case SDLK_KP_ENTER:
          currentItem().activate(*this);
          break;
        case SDLK_ESCAPE:
          done = true;  // the rest of this batch of events is still handled
          break;
        case SDLK_UP:
          if (current != items.begin()) --current;
          break;
        case SDLK_DOWN:
          if (std::next(current) != items.end()) ++current;
          break;
        case SDLK_RIGHT:
          currentItem().right(*this);
          break;
        case SDLK_LEFT:
          currentItem().left(*this);
          break;
        default:
          break;
      }
      break;
    case SDL_MOUSEBUTTONDOWN:
    case SDL_JOYBUTTONDOWN:
      currentItem().activate(*this);
      break;
    case SDL_QUIT:
      // A signal, or the window closed: this menu ends, and every menu it runs in.
      shutdownRequested = true;
      break;
    default:
      break;  // key releases, motion, axes and hats
  }
}

std::string Menu::text() const {
  const bool before = current != items.begin();
  const bool after = std::next(current) != items.end();
  // The text flow draws the marker as an arrow that tells the player which way the
  // list goes on.
  return currentItem().label() + directionMarker(before, after);
}

void Menu::writeLine() {
  textFlow->line = text();  // the label is asked first, then the ink sign
  textFlow->lineEndsInMarker = true;
  const float sign = currentItem().positiveInk() ? 1.0f : -1.0f;
  textFlow->inkAmount = sign * kInkAmount;
  textFlow->forceX = sign * kForceX;
  textFlow->forceY = sign * kForceY;
}

}  // namespace inkfly
