#include "game/duel/Firefly.h"

#include <GL/gl.h>

#include "game/flow/FlowSolver.h"
#include "draw/Texture.h"
#include "game/base/TimeStep.h"

namespace inkfly {

namespace {
constexpr float kChargeDecay = 0.06666667f;  // 1/15 of the charge per step
constexpr float kRideSpeed = 35.0f;          // flow velocity to world units per second
constexpr float kHitThreshold = -0.003f;
}  // namespace

void Firefly::update(FlowSolver& flow) {
  const float amount = sign * (2 * charge + 1);  // the charge before this step's decay
  charge = charge - charge * kChargeDecay;
  flow.ink.addAt(x, y, amount);
  flow.stir(x, y, steerX, steerY);
  // The velocity already holds the force just added.
  const auto [vx, vy] = flow.velocityAt(x, y);
  x += vx * kRideSpeed * kTimeStep;
  y += vy * kRideSpeed * kTimeStep;
  if (x <= kPlayLeft) x = kPlayLeft;
  else if (x >= kPlayRight) x = kPlayRight;
  if (y <= kPlayBottom) y = kPlayBottom;
  else if (y >= kPlayTop) y = kPlayTop;
}

bool Firefly::isHit(const ScalarGrid& ink) const { return sign * ink.valueAt(x, y) < kHitThreshold; }

void Firefly::draw() const {
  glColor3f(1, 1, 1);
  {
    TextureBinding binding = texture->bind();
    drawTexturedQuad(x - 3, y - 3, x + 3, y + 3);
  }
  // The steering dot shows where the player is pushing; the blend function is the
  // one already current (source alpha over one minus source alpha).
  glPointSize(4);
  glEnable(GL_BLEND);
  glColor4f(1, 1, 1, 0.5f);
  glBegin(GL_POINTS);
  glVertex2f(x + steerX * 0.5f, y + steerY * 0.5f);
  glEnd();
  glDisable(GL_BLEND);
}

void Firefly::drawStatus(float x, float y, int direction) const {
  glColor3f(red, green, blue);
  // No texture is bound here, so each quad is a plain square.
  for (int k = 0; k < lives; ++k) {
    drawTexturedQuad(x + 3 * k * direction, y, x + 3 * k * direction + 2 * direction, y + 2);
  }
  glLineWidth(3);  // left at 3
  glBegin(GL_LINES);
  glVertex2f(x, y);
  glVertex2f(x + direction * charge, y);
  glEnd();
}

}  // namespace inkfly
