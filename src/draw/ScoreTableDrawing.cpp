#include "draw/ScoreTableDrawing.h"

#include <GL/gl.h>

#include "draw/BitmapText.h"

namespace inkfly {

void drawListing(const std::vector<ListingLine>& lines) {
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
    glRasterPos2f(kListingX, static_cast<float>(line.y));
    drawBitmapText(line.text);
  }
}

}  // namespace inkfly
