/*
 * Draws a duel from the game's state in layers: ink, fireflies, status, motes, then the blast. The
 * ink has to come first because it is drawn unblended over the whole field and would hide anything
 * beneath it. Blending is enabled just around the translucent parts and disabled after them, so
 * that the next sprite or square is drawn opaque.
 */
#include "draw/DuelDrawing.h"

#include <GL/gl.h>

#include <algorithm>
#include <cmath>

#include "draw/GameSprites.h"
#include "draw/InkRenderer.h"
#include "draw/Texture.h"
#include "game/base/Vector2.h"
#include "game/duel/Blast.h"
#include "game/duel/DuelMode.h"
#include "game/duel/Firefly.h"

namespace inkfly {

namespace {
constexpr float kFireflyHalfSide = 3.0f;  // a firefly is 6 x 6 units
constexpr int kBlastSegments = 60;        // 6-degree segments
constexpr float kBlastBandWidth = 30.0f;
}  // namespace

void drawFirefly(const Firefly& firefly) {
  const float x = firefly.x, y = firefly.y;
  glColor3f(1, 1, 1);
  {
    Texture* sprite = spriteTexture(firefly.sign > 0 ? Sprite::kRedFirefly : Sprite::kBlueFirefly);
    TextureBinding binding = sprite->bind();
    drawTexturedQuad(x - kFireflyHalfSide, y - kFireflyHalfSide, x + kFireflyHalfSide,
                     y + kFireflyHalfSide);
  }
  // The steering dot shows where the player is pushing; the blend function is the
  // one already current (source alpha over one minus source alpha).
  glPointSize(4);
  glEnable(GL_BLEND);
  glColor4f(1, 1, 1, 0.5f);
  glBegin(GL_POINTS);
  // The dot sits half the steering vector away from the firefly's centre: steering of (4, 0) puts
  // it 2 units to the right.
  glVertex2f(x + firefly.steerX * 0.5f, y + firefly.steerY * 0.5f);
  glEnd();
  glDisable(GL_BLEND);
}

void drawFireflyStatus(const Firefly& firefly, float x, float y, int direction) {
  glColor3f(firefly.red, firefly.green, firefly.blue);
  // No texture is bound here, so each quad is a plain square.
  for (int k = 0; k < firefly.lives; ++k) {
    // Each life takes 3 units, 2 of square and 1 of gap, and direction mirrors the row. With x =
    // 296 and direction -1, the square for k = 1 runs from 293 to 291.
    drawTexturedQuad(x + 3 * k * direction, y, x + 3 * k * direction + 2 * direction, y + 2);
  }
  glLineWidth(3);  // left at 3
  glBegin(GL_LINES);
  glVertex2f(x, y);
  glVertex2f(x + direction * firefly.charge, y);
  glEnd();
}

void drawMotes(const MoteList& motes) {
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glPointSize(1);
  glColor4f(0.5f, 1, 0.5f, 0.25f);
  glBegin(GL_POINTS);
  for (const Mote& mote : motes) glVertex2f(mote.x, mote.y);
  glEnd();
  glDisable(GL_BLEND);
}

void drawBlast(const Blast& blast) {
  glBindTexture(GL_TEXTURE_2D, 0);
  glPushMatrix();
  glTranslatef(blast.x, blast.y, 0);
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  const float r = blast.radius();
  // Below a radius of 30 the band would reach past the centre, so its inner edge stops there: r =
  // 20 gives 0, a filled disc, while r = 50 gives 20.
  const float inner = std::max(r - kBlastBandWidth, 0.0f);
  const float a = blast.alpha();
  const float red = blast.red, green = blast.green, blue = blast.blue;
  glBegin(GL_QUADS);
  for (int i = 0; i < kBlastSegments; ++i) {
    const float a0 = i * kPi / 30;
    const float a1 = (i + 1) * kPi / 30;
    const float c0 = std::cos(a0), s0 = std::sin(a0);
    const float c1 = std::cos(a1), s1 = std::sin(a1);
    // Alpha is set per vertex, so OpenGL blends it from 0 at the inner edge up to a at radius r.
    glColor4f(red, green, blue, 0);
    glVertex2f(inner * c0, inner * s0);
    glVertex2f(inner * c1, inner * s1);
    glColor4f(red, green, blue, a);
    glVertex2f(r * c1, r * s1);
    glVertex2f(r * c0, r * s0);

    // The rim starts at the alpha still current from the band's outer edge, so the two join
    // without a step, and falls to 0 one unit further out.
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

void drawEffect(const Effect& effect) {
  if (auto* blast = dynamic_cast<const Blast*>(&effect)) drawBlast(*blast);
}

void drawDuel(const DuelMode& duel) {
  drawInk(duel.flow->ink, 300, 225);
  drawFirefly(duel.redFirefly);
  drawFirefly(duel.blueFirefly);
  // Red's status grows rightwards from the top-left of the border, blue's leftwards
  // from the top-right.
  drawFireflyStatus(duel.redFirefly, 3, 222, +1);
  drawFireflyStatus(duel.blueFirefly, 296, 222, -1);
  drawMotes(duel.motes);
  if (duel.blast) drawBlast(*duel.blast);
}

}  // namespace inkfly
