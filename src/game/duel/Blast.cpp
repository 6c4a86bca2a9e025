#include "game/duel/Blast.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "game/duel/Firefly.h"
#include "game/flow/FlowSolver.h"
#include "game/base/TimeStep.h"
#include "game/base/Vector2.h"

namespace inkfly {

namespace {
constexpr int kRingPoints = 40;
constexpr double kRingStep = 0.15707963267948966;  // pi/20: a ring point every 9 degrees
constexpr float kMaxPushRadius = 5.0f;             // the push grows with R up to R = 5
constexpr float kPushPerRadius = 50.0f;
constexpr int kDrawSegments = 60;                  // 6-degree segments
constexpr float kBandWidth = 30.0f;
}  // namespace

Blast::Blast(float x, float y, float inkRate, float age, float lifetime, float reach, float red,
             float green, float blue)
    : x(x), y(y), inkRate(inkRate), age(age), lifetime(lifetime), reach(reach), red(red),
      green(green), blue(blue) {}

float Blast::radius() const { return reach / lifetime * age; }

float Blast::alpha() const { return 1 - age / lifetime; }

void Blast::update(FlowSolver& flow) {
  age += kTimeStep;  // the first update already sees age 1/30, so R is never 0 here
  const float r = radius();
  const float strength = kPushPerRadius * std::min(r, kMaxPushRadius);
  for (int k = 0; k < kRingPoints; ++k) {
    const float theta = static_cast<float>(k * kRingStep);
    const float dx = std::cos(theta) * r;
    const float dy = std::sin(theta) * r;
    const float px = x + dx;
    const float py = y + dy;
    if (!(px > kPlayLeft && px < kPlayRight && py > kPlayBottom && py < kPlayTop)) continue;
    // The radial direction turned 45 degrees counter-clockwise; pushing against it
    // drags the flow inward and clockwise.
    const Vector2 n = unitVector(dx - dy, dx + dy);
    flow.addForce(px, py, -strength * n.x, -strength * n.y);
    flow.ink.addAt(px, py, inkRate);
  }
}

bool Blast::isFinished() { return age >= lifetime; }

void Blast::draw() {
  glBindTexture(GL_TEXTURE_2D, 0);
  glPushMatrix();
  glTranslatef(x, y, 0);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const float r = radius();
  const float inner = std::max(r - kBandWidth, 0.0f);
  const float a = alpha();
  // A band brightening outwards to a sharp 1-unit rim, fading over the lifetime.
  glBegin(GL_QUADS);
  for (int i = 0; i < kDrawSegments; ++i) {
    const float a0 = i * kPi / 30;
    const float a1 = (i + 1) * kPi / 30;
    const float c0 = std::cos(a0), s0 = std::sin(a0);
    const float c1 = std::cos(a1), s1 = std::sin(a1);
    glColor4f(red, green, blue, 0);
    glVertex2f(inner * c0, inner * s0);
    glVertex2f(inner * c1, inner * s1);
    glColor4f(red, green, blue, a);
    glVertex2f(r * c1, r * s1);
    glVertex2f(r * c0, r * s0);

    glVertex2f(r * c0, r * s0);
    glVertex2f(r * c1, r * s1);
    glColor4f(red, green, blue, 0);
    glVertex2f((r + 1) * c1, (r + 1) * s1);
    glVertex2f((r + 1) * c0, (r + 1) * s0);
  }
  glEnd();
  glDisable(GL_BLEND);
  glPopMatrix();
}

}  // namespace inkfly
