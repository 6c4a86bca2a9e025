#include "draw/TextFlow.h"

#include <GL/gl.h>

#include <cstdlib>
#include <cstring>
#include <iostream>

#include "draw/BitmapText.h"
#include "draw/DirectionMarker.h"
#include "draw/InkRenderer.h"
#include "draw/MediaFile.h"
#include "game/base/FramePart.h"

namespace inkfly {

namespace {

// The flow covers the whole 300 x 225 world, one cell per unit.
constexpr int kWidth = 300;
constexpr int kHeight = 225;
constexpr float kViscosity = 0.0001f;
constexpr float kInkDiffusion = 0.0f;
constexpr int kPointSize = 48;
constexpr const char* kFontFile = "media/tellorim.ttf";

// The float nearest 0.6^(1/30): over 30 frames the ink keeps 60% of itself.
constexpr float kFadePerFrame = 0.98311663f;

// The band the line is stretched over: x from 20 up to (not including) 280, the
// width of the play area inside the border.
constexpr int kBandLeft = 20;
constexpr int kBandWidth = 260;

[[noreturn]] void failStartUp(const char* what) {
  std::cout << what << SDL_GetError() << std::endl;
  SDL_Quit();
  std::exit(1);
}

// The pixel at (px, py) as an integer of the surface's depth. Rows are `pitch` bytes
// apart; the shaded renderer gives 8-bit palette indices, 0 the background.
Uint32 pixelValue(const SDL_Surface& surface, int px, int py) {
  const int bytes = surface.format->BytesPerPixel;
  const Uint8* p = static_cast<const Uint8*>(surface.pixels) + py * surface.pitch + px * bytes;
  switch (bytes) {
    case 1:
      return *p;
    case 2: {
      Uint16 value;
      std::memcpy(&value, p, sizeof value);
      return value;
    }
    case 3:
      return SDL_BYTEORDER == SDL_LIL_ENDIAN ? p[0] | p[1] << 8 | p[2] << 16
                                             : p[0] << 16 | p[1] << 8 | p[2];
    default: {
      Uint32 value;
      std::memcpy(&value, p, sizeof value);
      return value;
    }
  }
}

}  // namespace

TextFlow::TextFlow() : solver(kWidth, kHeight, 0, 0, kWidth, kHeight, kInkDiffusion, kViscosity) {
  if (!TTF_WasInit() && TTF_Init() == -1) failStartUp("Couldn't initialize font library: ");
  const MediaFile file = readMediaFile(kFontFile);
  if (!file.error.empty()) {
    SDL_SetError("%s: %s", kFontFile, file.error.c_str());
    failStartUp("Couldn't open font: ");
  }
  // The font reads its file's bytes for as long as it is open.
  fontBytes = file.bytes;
  SDL_RWops* stream = SDL_RWFromConstMem(fontBytes.data(), static_cast<int>(fontBytes.size()));
  if (stream != nullptr) font.reset(TTF_OpenFontRW(stream, 1, kPointSize));
  if (!font) failStartUp("Couldn't open font: ");
}

void TextFlow::fade() {
  ScalarGrid& ink = solver.ink;
  // Cell by cell, so that the total follows each cell's own rounding.
  for (int i = 0; i < ink.nx; ++i) {
    float* column = ink.value[i];
    for (int j = 0; j < ink.ny; ++j) {
      const float faded = column[j] * kFadePerFrame;
      ink.total += faded - column[j];
      column[j] = faded;
    }
  }
}

void TextFlow::stamp(const SDL_Surface& surface) {
  findLitPoints(surface);
  captionReady_ = false;  // the points are this surface's now, not the caption's
  stampLitPoints();
}

void TextFlow::findLitPoints(const SDL_Surface& surface) {
  litPoints_.clear();  // keeps its capacity
  const int w = surface.w;
  const int h = surface.h;
  for (int y = 0; y < kHeight; ++y) {
    // Row 0 maps to pixel row h, just below the image: it is never stamped.
    const int py = (h * (kHeight - y)) / kHeight;
    if (py < 0 || py >= h) continue;
    for (int x = 0; x < kWidth; ++x) {
      // Truncated toward zero: when w is below 260 a few columns left of 20 also
      // sample pixel column 0. Columns from 280 on map to w or beyond.
      const int px = ((x - kBandLeft) * w) / kBandWidth;
      if (px < 0 || px >= w) continue;
      if (pixelValue(surface, px, py) == 0) continue;
      // The centre of the unit square at (x, y): the grid's float mapping of the
      // integer point itself lands one cell short for a few columns and rows (49,
      // 63, ... and 61, 117, ...), which would leave dark lines through the letters.
      litPoints_.push_back({x + 0.5f, y + 0.5f});
    }
  }
}

void TextFlow::stampLitPoints() {
  // Point by point in the order found, rows upwards: the running total adds up the
  // same floats in the same order every time.
  for (const LitPoint& p : litPoints_) {
    solver.ink.addAt(p.x, p.y, inkAmount);
    solver.addForce(p.x, p.y, forceX, forceY);
  }
}

TextFlow::Surface TextFlow::rasteriseLine() const {
  const SDL_Color white{255, 255, 255, 0};
  const SDL_Color black{0, 0, 0, 0};
  Surface surface(TTF_RenderText_Shaded(font.get(), line.c_str(), white, black));
  const ListDirection direction = lineEndsInMarker ? markedDirection(line) : ListDirection::kNone;
  if (!surface || direction == ListDirection::kNone) return surface;
  // Where the label ends and where the marker's glyph starts: the widths the renderer
  // itself gives the line's beginnings (kerning included, as in the whole line).
  const auto widthOf = [this](const std::string& text) {
    int w = 0, h = 0;
    return TTF_SizeText(font.get(), text.c_str(), &w, &h) == 0 ? w : -1;
  };
  const int labelRight = widthOf(line.substr(0, line.size() - 2));
  const int glyphLeft = widthOf(line.substr(0, line.size() - 1));
  int minX = 0, maxX = 0, minY = 0, capHeight = 0, advance = 0;
  if (labelRight < 0 || glyphLeft < 0 ||
      TTF_GlyphMetrics(font.get(), 'H', &minX, &maxX, &minY, &capHeight, &advance) != 0) {
    return surface;  // the glyph stays as the font draws it
  }
  SDL_LockSurface(surface.get());
  drawMarkerArrow(*surface, direction, labelRight, glyphLeft, TTF_FontAscent(font.get()),
                  capHeight);
  SDL_UnlockSurface(surface.get());
  return surface;
}

bool TextFlow::rasteriseCaption() {
  const Surface surface = rasteriseLine();
  if (!surface) {
    static bool reported = false;  // once in the whole run
    if (!reported) {
      std::cout << "Couldn't render text: " << SDL_GetError() << std::endl;
      reported = true;
    }
    return false;
  }
  SDL_LockSurface(surface.get());
  findLitPoints(*surface);
  SDL_UnlockSurface(surface.get());
  captionLine_ = line;
  captionMarked_ = lineEndsInMarker;
  captionReady_ = true;
  return true;
}

void TextFlow::advance() {
  const FramePartScope caption(FramePart::kCaption);
  fade();

  renderFailed = false;
  // The same line in the same font always rasterises to the same pixels, so a line is
  // rasterised when it changes, not every frame (the menus write it every frame). A
  // line that fails is tried again on the next frame.
  if (!captionReady_ || line != captionLine_ || lineEndsInMarker != captionMarked_) {
    captionReady_ = false;
    if (!rasteriseCaption()) {
      renderFailed = true;
      return;
    }
  }
  stampLitPoints();

  const FramePartScope flow(FramePart::kFlow);
  solver.stepVelocity();
  solver.stepInk();
}

void TextFlow::draw() {
  if (renderFailed) {
    glColor3f(1, 1, 1);
    drawBitmapTextInside(100, 112, line);
    return;
  }
  drawInk(solver.ink, kWidth, kHeight);
}

void TextFlow::clear() { solver.clear(); }

}  // namespace inkfly
