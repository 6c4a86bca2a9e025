#include "draw/PausedBanner.h"

#include <GL/gl.h>

#include <string>

#include "draw/BitmapText.h"
#include "draw/Texture.h"

namespace inkfly {

namespace {
constexpr const char* kWord = "Paused";
constexpr const char* kHint = "Any key plays on, Escape leaves";
}  // namespace

void drawPausedBanner() {
  // The band darkens what lies under it by two thirds, so the words read on any ink.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(0, 0, 0, 0.67f);
  drawTexturedQuad(0, 95, 300, 130);  // no texture is bound: a plain band
  glDisable(GL_BLEND);
  glColor3f(1, 1, 1);
  drawBitmapTextCentred(150, 115, kWord);
  glColor3f(0.7f, 0.7f, 0.7f);
  drawBitmapTextCentred(150, 102, kHint);
}

}  // namespace inkfly
