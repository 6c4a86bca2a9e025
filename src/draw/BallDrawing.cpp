#include "draw/BallDrawing.h"

#include <GL/gl.h>

#include <cmath>

#include "draw/GameSprites.h"
#include "draw/Texture.h"
#include "game/balls/HornBall.h"
#include "game/balls/MetalBall.h"
#include "game/balls/RocketBall.h"
#include "game/balls/Spark.h"
#include "game/balls/SpinBall.h"
#include "game/balls/VortexBall.h"
#include "game/duel/Firefly.h"
#include "game/solo/SoloMode.h"

namespace inkfly {

namespace {

constexpr float kHalfSide = 4.0f;  // a ball is 8 x 8 units
constexpr double kDegreesPerRadian = 57.29577951308232;
constexpr double kQuarterTurn = 1.5707963267948966;  // the horn sprite's horn is at its top
constexpr float kCrackleRadius = 3.0f;

void drawSprite(const Ball& ball, Sprite sprite) {
  glColor3f(1, 1, 1);
  TextureBinding binding = spriteTexture(sprite)->bind();
  drawTexturedQuad(ball.x - kHalfSide, ball.y - kHalfSide, ball.x + kHalfSide, ball.y + kHalfSide);
}

// The sprite turned `angle` radians counter-clockwise about the ball's centre.
void drawSpriteTurned(const Ball& ball, Sprite sprite, float angle) {
  glPushMatrix();
  glTranslatef(ball.x, ball.y, 0);
  glRotatef(static_cast<float>(angle * kDegreesPerRadian), 0, 0, 1);
  glColor3f(1, 1, 1);
  {
    TextureBinding binding = spriteTexture(sprite)->bind();
    drawTexturedQuad(-kHalfSide, -kHalfSide, kHalfSide, kHalfSide);
  }
  glPopMatrix();
}

void drawHorn(const HornBall& horn, const SoloMode& game) {
  // The direction to the firefly through its unit vector, so that a ball exactly on
  // the firefly, whose unit vector is (0, 0), faces +x as atan2(0, 0) = 0 says,
  // like a rocket there, instead of turning by an angle that is not a number.
  const Vector2 n = unitVector(game.firefly->x - horn.x, game.firefly->y - horn.y);
  drawSpriteTurned(horn, Sprite::kHornBall,
                   static_cast<float>(std::atan2(n.y, n.x) - kQuarterTurn));
}

void drawCrackle(const Spark& spark) {
  glBindTexture(GL_TEXTURE_2D, 0);
  glColor3f(1, 1, 0.3f);
  glLineWidth(1);
  glBegin(GL_LINES);
  for (float angle : spark.crackleAngles) {
    glVertex2f(spark.x + kCrackleRadius * std::cos(angle),
               spark.y + kCrackleRadius * std::sin(angle));
  }
  glEnd();
}

}  // namespace

void drawBall(const Ball& ball, const SoloMode& game) {
  if (!ball.isActive()) return;
  if (dynamic_cast<const MetalBall*>(&ball) != nullptr) {
    drawSprite(ball, Sprite::kMetalBall);
  } else if (auto* spin = dynamic_cast<const SpinBall*>(&ball)) {
    drawSpriteTurned(ball, Sprite::kSpinBall, spin->heading);
  } else if (auto* rocket = dynamic_cast<const RocketBall*>(&ball)) {
    drawSpriteTurned(ball, Sprite::kRocketBall, rocket->heading);
  } else if (auto* horn = dynamic_cast<const HornBall*>(&ball)) {
    drawHorn(*horn, game);
  } else if (dynamic_cast<const VortexBall*>(&ball) != nullptr) {
    drawSprite(ball, Sprite::kVortexBall);
  } else if (auto* spark = dynamic_cast<const Spark*>(&ball)) {
    drawCrackle(*spark);
  }
}

}  // namespace inkfly
