#pragma once

#include <string>
#include <vector>

namespace inkfly {

// Every sprite the game can draw, by the file name its drawer asks the texture cache
// for: the red and blue fireflies and the five kinds of ball. A new sprite goes here
// too; a test holds this list against every "media/....png" named in the sources.
const std::vector<std::string>& gameSprites();

// Loads every sprite of gameSprites() into the texture cache. Start-up calls it before
// the main menu appears, so that a missing or broken image ends the game there, with
// the same message and status 1 as its first use would, instead of in the middle of a
// game.
void preloadGameSprites();

}  // namespace inkfly
