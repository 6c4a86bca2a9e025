#include "draw/BitmapText.h"

#include <GL/freeglut.h>

#include <algorithm>
#include <cmath>

namespace inkfly {

namespace {
bool glutReady = false;

// The world's size in its own units (the projection's).
constexpr float kWorldWidth = 300.0f;
constexpr float kWorldHeight = 225.0f;
}  // namespace

void initialiseBitmapText() {
  // freeglut's fonts need glutInit once; it opens no window and runs no loop.
  if (glutReady) return;
  int argc = 1;
  char name[] = "inkfly";
  char* argv[] = {name, nullptr};
  glutInit(&argc, argv);
  glutReady = true;
}

void drawBitmapText(const std::string& text) {
  initialiseBitmapText();
  // Bytes above 127 arrive as negative chars; they are drawn as the font's glyph for
  // that byte value (freeglut's fixed fonts cover Latin-1).
  for (char c : text) glutBitmapCharacter(GLUT_BITMAP_9_BY_15, static_cast<unsigned char>(c));
}

WorldPoint placeInside(float x, float y, std::size_t characters, int width, int height) {
  if (width <= 0 || height <= 0) return {x, y};
  // A bitmap's lower left pixel is the one its raster position falls in, so whole
  // pixels are worked out here and the raster position put in their middle.
  const long textWidth = static_cast<long>(characters) * kGlyphWidth;
  long px = static_cast<long>(std::floor(x * width / kWorldWidth));
  long py = static_cast<long>(std::floor(y * height / kWorldHeight));
  px = std::max(0L, std::min(px, width - textWidth));
  py = std::max(static_cast<long>(kGlyphBelow),
                std::min(py, static_cast<long>(height - kGlyphAbove)));
  return {(px + 0.5f) * kWorldWidth / width, (py + 0.5f) * kWorldHeight / height};
}

void placeBitmapText(float x, float y, std::size_t characters) {
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  const WorldPoint at = placeInside(x, y, characters, viewport[2], viewport[3]);
  glRasterPos2f(at.x, at.y);
}

void drawBitmapTextInside(float x, float y, const std::string& text) {
  placeBitmapText(x, y, text.size());
  drawBitmapText(text);
}

void drawBitmapTextCentred(float x, float y, const std::string& text) {
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  const float halfWidth =
      viewport[2] > 0 ? 0.5f * text.size() * kGlyphWidth * kWorldWidth / viewport[2] : 0.0f;
  drawBitmapTextInside(x - halfWidth, y, text);
}

}  // namespace inkfly
