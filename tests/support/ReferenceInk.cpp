#include "support/ReferenceInk.h"

#include <GL/gl.h>

#include "draw/InkRenderer.h"
#include "game/flow/ScalarGrid.h"

namespace inkfly::test {

void drawInkImmediate(const ScalarGrid& grid, int nx, int ny) {
  advanceInkColours();
  // Each cell's value sits at the world point (i, j); smooth shading blends
  // neighbours along each quad's two triangles.
  glDisable(GL_BLEND);
  glBegin(GL_QUADS);
  for (int i = 0; i <= nx - 2; ++i) {
    for (int j = 0; j <= ny - 2; ++j) {
      inkColour(grid.value[i][j], 1);
      glVertex2i(i, j);
      inkColour(grid.value[i + 1][j], 1);
      glVertex2i(i + 1, j);
      inkColour(grid.value[i + 1][j + 1], 1);
      glVertex2i(i + 1, j + 1);
      inkColour(grid.value[i][j + 1], 1);
      glVertex2i(i, j + 1);
    }
  }
  glEnd();
  drawInkBorder();
}

}  // namespace inkfly::test
