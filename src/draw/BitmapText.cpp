#include "draw/BitmapText.h"

#include <GL/freeglut.h>

namespace inkfly {

namespace {
bool glutReady = false;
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

}  // namespace inkfly
