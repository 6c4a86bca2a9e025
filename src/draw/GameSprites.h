#pragma once

#include <string>
#include <vector>

namespace inkfly {

class Texture;

// Every sprite the game draws: the red and blue fireflies and the five kinds of ball.
// A new sprite goes here and in kSpriteFiles (GameSprites.cpp), so that start-up loads
// it with the others.
enum class Sprite {
  kRedFirefly,
  kBlueFirefly,
  kMetalBall,
  kSpinBall,
  kRocketBall,
  kHornBall,
  kVortexBall
};

// The texture of `sprite`, from the texture cache; the pointer stays valid for the
// whole run (a video mode change reloads the image into the same texture).
Texture* spriteTexture(Sprite sprite);

// The file names of every sprite, in the order of Sprite.
const std::vector<std::string>& gameSprites();

// Loads every sprite of gameSprites() into the texture cache. Start-up calls it before
// the main menu appears, so that a missing or broken image ends the game there, with
// the same message and status 1 as its first use would, instead of in the middle of a
// game.
void preloadGameSprites();

}  // namespace inkfly
