#include "draw/GameSprites.h"

#include <array>

#include "draw/Texture.h"

namespace inkfly {

namespace {
constexpr int kSpriteCount = 7;
}  // namespace

const std::vector<std::string>& gameSprites() {
  static const std::vector<std::string> sprites = {
      "media/redfirefly.png", "media/bluefirefly.png", "media/metalball.png",  "media/spinball.png",
      "media/rocketball.png", "media/hornball.png",    "media/vortexball.png",
  };
  return sprites;
}

Texture* spriteTexture(Sprite sprite) {
  // Looked up once per sprite, not once per frame and object: the cache's pointers
  // live as long as the process.
  static std::array<Texture*, kSpriteCount> textures{};
  Texture*& texture = textures[static_cast<int>(sprite)];
  if (texture == nullptr) texture = TextureCache::get(gameSprites()[static_cast<int>(sprite)]);
  return texture;
}

void preloadGameSprites() {
  for (int n = 0; n < kSpriteCount; ++n) spriteTexture(static_cast<Sprite>(n));
}

}  // namespace inkfly
