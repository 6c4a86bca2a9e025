#include "draw/DirectionMarker.h"

#include <algorithm>
#include <cmath>

namespace inkfly {

namespace {

// The arrow's proportions. The stem is as thick as the menu font's strokes (about 6
// pixels at 48 points on a 22-pixel-wide arrow); a single head takes a little under
// half the height, each of the two heads of an up-and-down arrow a little over a third.
constexpr float kStemHalfWidth = 0.28f;  // of the arrow's half width
constexpr float kSingleHead = 0.45f;     // of the arrow's height
constexpr float kDoubleHead = 0.36f;
constexpr float kWidthPerHeight = 0.58f;

// A head whose tip is at v = 0 and whose base, as wide as the arrow, is at v = head.
bool inHead(float u, float v, float head) {
  return v >= 0 && v <= head && std::fabs(u) <= v / head;
}

bool inStem(float u) { return std::fabs(u) <= kStemHalfWidth; }

}  // namespace

const char* directionMarker(bool before, bool after) {
  return before ? (after ? " #" : " @") : (after ? " !" : "  ");
}

ListDirection markedDirection(const std::string& line) {
  if (line.size() < 2 || line[line.size() - 2] != ' ') return ListDirection::kNone;
  switch (line.back()) {
    case '@':
      return ListDirection::kUp;
    case '!':
      return ListDirection::kDown;
    case '#':
      return ListDirection::kUpAndDown;
    default:
      return ListDirection::kNone;
  }
}

bool arrowCovers(ListDirection direction, float u, float v) {
  if (u < -1 || u > 1 || v < 0 || v > 1) return false;
  switch (direction) {
    case ListDirection::kUp:
      return inHead(u, v, kSingleHead) || (v > kSingleHead && inStem(u));
    case ListDirection::kDown:
      return inHead(u, 1 - v, kSingleHead) || (v < 1 - kSingleHead && inStem(u));
    case ListDirection::kUpAndDown:
      return inHead(u, v, kDoubleHead) || inHead(u, 1 - v, kDoubleHead) ||
             (v > kDoubleHead && v < 1 - kDoubleHead && inStem(u));
    case ListDirection::kNone:
      break;
  }
  return false;
}

void drawMarkerArrow(SDL_Surface& surface, ListDirection direction, int labelRight, int glyphLeft,
                     int baseline, int height) {
  if (surface.format->BytesPerPixel != 1 || direction == ListDirection::kNone) return;
  Uint8* pixels = static_cast<Uint8*>(surface.pixels);
  const auto row = [&](int y) { return pixels + y * surface.pitch; };

  // The glyph's own pixels go, whatever the font drew there.
  glyphLeft = std::clamp(glyphLeft, 0, surface.w);
  for (int y = 0; y < surface.h; ++y) {
    std::fill(row(y) + glyphLeft, row(y) + surface.w, Uint8{0});
  }

  // The letters' lit value: the shaded renderer's brightest palette entry.
  const Uint8 lit = 255;
  const int room = surface.w - labelRight;
  const int width = std::min(room, static_cast<int>(std::lround(kWidthPerHeight * height)));
  if (width <= 0 || height <= 0) return;
  const float centre = labelRight + room * 0.5f;
  const int top = baseline - height;
  for (int y = std::max(top, 0); y < std::min(baseline, surface.h); ++y) {
    const float v = (y + 0.5f - top) / height;
    for (int x = std::max(labelRight, 0); x < surface.w; ++x) {
      const float u = (x + 0.5f - centre) / (width * 0.5f);
      if (arrowCovers(direction, u, v)) row(y)[x] = lit;
    }
  }
}

}  // namespace inkfly
