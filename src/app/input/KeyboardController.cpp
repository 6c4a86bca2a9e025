/*
 * Steers by the keys held down at the moment of poll(), not by key events, which handleEvent()
 * leaves for others.
 */
#include "app/input/KeyboardController.h"

#include "game/base/SteeringLimit.h"

namespace inkfly {

namespace {

const Uint8* keyStateOverride = nullptr;  // not owned: a test's array, or null for SDL's

const Uint8* heldKeys() {
  if (keyStateOverride != nullptr) return keyStateOverride;
  // SDL refreshes this array only when events are pumped, so poll() sees the keys as of the last
  // pump.
  return SDL_GetKeyState(nullptr);
}

}  // namespace

KeyboardController::KeyboardController(const KeySet& keys) : keys_(keys) {}

void KeyboardController::useKeyState(const Uint8* keys) { keyStateOverride = keys; }

Steering KeyboardController::velocity() { return current_; }

void KeyboardController::poll() {
  const Uint8* held = heldKeys();
  // Each held key adds its share, so left and right together give x = 0.
  Steering v;
  if (held[keys_.left]) v.x -= kSteeringLimit;
  if (held[keys_.right]) v.x += kSteeringLimit;
  if (held[keys_.down]) v.y -= kSteeringLimit;
  if (held[keys_.up]) v.y += kSteeringLimit;
  current_ = limitSteering(v);
}

bool KeyboardController::handleEvent(const SDL_Event&) { return false; }

}  // namespace inkfly
