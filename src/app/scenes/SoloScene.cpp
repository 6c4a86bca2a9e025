/*
 * Runs a single one-player game, live or replayed, as a screen. Events go through the pause to the
 * player's controller, update() ticks the game and draw() shows it. draw() also sets the flag that
 * lets handleEvent() end the screen.
 */
#include "app/scenes/SoloScene.h"

#include <ctime>

#include "app/Globals.h"
#include "draw/InkRenderer.h"
#include "draw/SoloDrawing.h"

namespace inkfly {

// player_ copies the raw pointer here, before the body moves ownership into the game and leaves
// player null.
SoloScene::SoloScene(std::unique_ptr<InputController> player, std::uint32_t seed)
    : player_(player.get()) {
  game = std::make_unique<SoloMode>(std::move(player), seed);
  game->wallClock = [] { return std::time(nullptr); };
  takeUpInkPhase();
}

SoloScene::SoloScene(std::unique_ptr<ReplayPlayer> replay)
    : game(std::make_unique<SoloMode>(std::move(replay))) {
  takeUpInkPhase();
}

void SoloScene::takeUpInkPhase() { inkPhase = game->startingInkPhase; }

void SoloScene::draw() {
  // Asked before drawing: what this frame shows is then known to hold the outcome.
  const bool settled = game->isOver() && game->resultSettled();
  pause.draw([this] { drawSolo(*game); });
  if (settled) outcomeShown_ = true;
}

void SoloScene::update() {
  if (pause.paused()) return;
  game->update();
}

bool SoloScene::handleEvent(const SDL_Event& event) {
  if (game->isOver() && (event.type == SDL_KEYDOWN || event.type == SDL_MOUSEBUTTONDOWN ||
                         event.type == SDL_JOYBUTTONDOWN)) {
    if (outcomeShown_) quitRequested = true;
    return true;
  }
  // A finished game skips the pause, so losing the focus then cannot pause it.
  if (!game->isOver() && pause.handleEvent(event)) return true;
  return player_ != nullptr && player_->handleEvent(event);
}

}  // namespace inkfly
