/*
 * Steps the duel only while unpaused but draws it either way; a decided duel ends the scene
 * through quitRequested.
 */
#include "app/scenes/DuelScene.h"

#include "app/Globals.h"
#include "draw/DuelDrawing.h"

namespace inkfly {

DuelScene::DuelScene(std::unique_ptr<InputController> red, std::unique_ptr<InputController> blue)
    : red_(red.get()), blue_(blue.get()), duel(std::move(red), std::move(blue)) {}

void DuelScene::draw() {
  // Passed as a callback because Pause works on both sides of it: it saves inkPhase before and,
  // when paused, restores it after.
  pause.draw([this] { drawDuel(duel); });
}

void DuelScene::update() {
  if (pause.paused()) return;
  duel.update();
  if (duel.finished) quitRequested = true;
}

bool DuelScene::handleEvent(const SDL_Event& event) {
  if (pause.handleEvent(event)) return true;
  if (red_->handleEvent(event)) return true;
  return blue_->handleEvent(event);
}

}  // namespace inkfly
