#include "draw/GameSprites.h"

#include "draw/Texture.h"

namespace inkfly {

const std::vector<std::string>& gameSprites() {
  static const std::vector<std::string> sprites = {
      "media/redfirefly.png", "media/bluefirefly.png", "media/metalball.png",  "media/spinball.png",
      "media/rocketball.png", "media/hornball.png",    "media/vortexball.png",
  };
  return sprites;
}

void preloadGameSprites() {
  for (const std::string& sprite : gameSprites()) TextureCache::get(sprite);
}

}  // namespace inkfly
