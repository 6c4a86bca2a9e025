#include "draw/ScoreTableDrawing.h"

#include <GL/gl.h>

#include <algorithm>

#include "draw/BitmapText.h"

namespace inkfly {

void drawListing(const std::vector<ListingLine>& lines) {
  // The lines move together, so that the columns stay one under the other: as far left
  // as the widest needs to lie inside the picture (drawBitmapTextInside).
  std::size_t widest = 0;
  for (const ListingLine& line : lines) widest = std::max(widest, line.text.size());
  GLint viewport[4];
  glGetIntegerv(GL_VIEWPORT, viewport);
  const float x = placeInside(kListingX, 112, widest, viewport[2], viewport[3]).x;
  for (const ListingLine& line : lines) {
    // The raster colour is latched by glRasterPos, so the colour comes first.
    switch (line.colour) {
      case ListingLine::Colour::kWhite:
        glColor3f(1.0f, 1.0f, 1.0f);
        break;
      case ListingLine::Colour::kYellow:
        glColor3f(1.0f, 1.0f, 0.0f);
        break;
      case ListingLine::Colour::kRed:
        glColor3f(1.0f, 0.3f, 0.3f);
        break;
    }
    glRasterPos2f(x, placeInside(x, static_cast<float>(line.y), 0, viewport[2], viewport[3]).y);
    drawBitmapText(line.text);
  }
}

}  // namespace inkfly
