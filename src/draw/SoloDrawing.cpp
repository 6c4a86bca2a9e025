#include "draw/SoloDrawing.h"

#include <GL/gl.h>

#include <string>

#include "draw/BallDrawing.h"
#include "draw/BitmapText.h"
#include "draw/DuelDrawing.h"
#include "draw/InkRenderer.h"
#include "draw/ScoreTableDrawing.h"
#include "game/solo/SoloMode.h"

namespace inkfly {

namespace {
constexpr int kFlowWidth = 300;
constexpr int kFlowHeight = 225;
}  // namespace

void drawSolo(const SoloMode& game) {
  drawInk(game.flow->ink, kFlowWidth, kFlowHeight);
  for (const auto& ball : game.balls) drawBall(*ball, game);
  for (const auto& effect : game.effects) drawEffect(*effect);
  if (!game.dead) {
    drawFirefly(*game.firefly);
    drawFireflyStatus(*game.firefly, 3, 222, 1);
  }
  // The score at the top right, moved left and down where its glyphs would leave the
  // picture (a long score, a small mode).
  glColor3f(1, 1, 1);
  drawBitmapTextInside(279, 222, std::to_string(game.score));
  if (game.table) drawListing(game.table->listing(-1));
  if (game.titleTimer > 0.0f && game.level) {
    glColor3f(1, 1, 1);
    drawBitmapTextInside(140, 75, game.level->title());
  }
}

}  // namespace inkfly
