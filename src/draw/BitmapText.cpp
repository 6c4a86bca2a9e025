#include "draw/BitmapText.h"

#include <GL/freeglut.h>

namespace inkfly {

void drawBitmapText(const std::string& text) {
  // freeglut's fonts need glutInit once; it opens no window and runs no loop.
  static bool glutReady = false;
  if (!glutReady) {
    int argc = 1;
    char name[] = "inkfly";
    char* argv[] = {name, nullptr};
    glutInit(&argc, argv);
    glutReady = true;
  }
  // Bytes above 127 arrive as negative chars; they are drawn as the font's glyph for
  // that byte value (freeglut's fixed fonts cover Latin-1).
  for (char c : text) glutBitmapCharacter(GLUT_BITMAP_9_BY_15, static_cast<unsigned char>(c));
}

}  // namespace inkfly
