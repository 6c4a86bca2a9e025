#include "draw/InkRenderer.h"

#include <GL/gl.h>

#include <cmath>
#include <cstdint>
#include <vector>

#include "draw/GraphicsContext.h"
#include "game/base/FramePart.h"
#include "game/flow/ScalarGrid.h"

namespace inkfly {

float inkPhase = 0.0f;
float negativeInkColour[3] = {0.0f, 0.0f, 0.0f};
float positiveInkColour[3] = {0.0f, 0.0f, 0.0f};

namespace {

// Frequencies of the six sines, mutually incommensurate so the colours never repeat.
constexpr double kOneOverPiPlusOne = 0.24145300700522387;  // 1 / (pi + 1)
constexpr double kOneOverTwoPi = 0.15915494309189535;      // 1 / (2 pi)
constexpr double kESquared = 7.38905609893065;             // e^2
constexpr double kSqrt10 = 3.1622776601683795;
constexpr double kSqrt11 = 3.3166247903554;

// Scales (a, b, c) to length 3: components between 0 and 3; GL clamps the final
// vertex colour to [0, 1].
void normaliseToThree(float a, float b, float c, float colour[3]) {
  const float k = 1.0f / (std::sqrt(a * a + b * b + c * c) * 0.33333334f);
  colour[0] = k * a;
  colour[1] = k * b;
  colour[2] = k * c;
}

}  // namespace

void advanceInkColours() {
  const double t = inkPhase;
  // Sines in double precision, stored as floats.
  const float a = static_cast<float>(std::sin(t * kOneOverPiPlusOne) + 1);
  const float b = static_cast<float>(std::sin(t * kOneOverTwoPi) + 1);
  const float c = static_cast<float>(std::sin(t / kESquared) + 1);
  normaliseToThree(a, b, c, negativeInkColour);
  const float d = static_cast<float>(std::sin(t * 0.125) + 1);
  const float e = static_cast<float>(std::sin(t / kSqrt10) + 1);
  const float f = static_cast<float>(std::sin(t / kSqrt11) + 1);
  normaliseToThree(d, e, f, positiveInkColour);

  // The closer the colours, the faster the phase runs: 4.888889 is 44/9, which makes
  // both branches give 1/120 at s = 0.75; at s = 0 the step is 0.1, twelve times more.
  float s = 0.0f;
  for (int n = 0; n < 3; ++n) {
    const float diff = negativeInkColour[n] - positiveInkColour[n];
    s += diff * diff;
  }
  if (s < 0.75f)
    inkPhase += 0.033333335f / (4.888889f * s + 0.33333334f);
  else
    inkPhase += 0.008333334f;
}

namespace {

// The colour of one ink value before OpenGL clamps it: value * 20 times the colour of
// its sign. Each component may be anything up to 60 times the value.
void inkRgb(float value, float rgb[3]) {
  const float s = value * 20;
  if (s < 0) {
    rgb[0] = -s * negativeInkColour[0];
    rgb[1] = -s * negativeInkColour[1];
    rgb[2] = -s * negativeInkColour[2];
  } else {
    rgb[0] = s * positiveInkColour[0];
    rgb[1] = s * positiveInkColour[1];
    rgb[2] = s * positiveInkColour[2];
  }
}

// A colour component as the 8-bit value OpenGL makes of it: clamped to [0, 1], then
// rounded. Not a number is black, as no vertex colour could show it either.
std::uint8_t colourByte(float c) {
  const float clamped = c > 0.0f ? (c < 1.0f ? c : 1.0f) : 0.0f;
  return static_cast<std::uint8_t>(clamped * 255.0f + 0.5f);
}

// The grid goes to OpenGL as a texture of its colours, one texel per cell, drawn on one
// quad with linear filtering: texel centres sit on the world points (i, j), so each
// pixel blends its four nearest cells, as the shaded quads of the grid would (which
// blend along each quad's diagonal instead). On the software renderer this is about
// ten times faster than the 67,000 quads: their time went on rasterising, not on the
// calls, so vertex arrays of the same quads gained nothing. The texture holds the grid transposed,
// a column of cells per texel row, so that it is filled in the grid's own memory order.
struct InkTexture {
  GLuint id = 0;                     // 0: not made in the current context yet
  int width = 0;                     // texels per row: the grid's ny, rounded up to a power of two
  int height = 0;                    // rows: the grid's nx, likewise
  std::vector<std::uint8_t> texels;  // RGBA, ny per row, nx rows; kept between frames
};

InkTexture inkTexture;

int powerOfTwoAtLeast(int n) {
  int p = 1;
  while (p < n) p *= 2;
  return p;
}

// A video mode change may come with a new OpenGL context, which takes the texture
// with it and may give its name to another texture; if the context survived, the
// texture is still ours and is deleted. Either way it is made again on the next frame.
void forgetInkTexture() {
  if (inkTexture.id == 0) return;
  if (glIsTexture(inkTexture.id)) {
    glPushAttrib(GL_TEXTURE_BIT);
    glBindTexture(GL_TEXTURE_2D, inkTexture.id);
    GLint width = 0, height = 0;
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_WIDTH, &width);
    glGetTexLevelParameteriv(GL_TEXTURE_2D, 0, GL_TEXTURE_HEIGHT, &height);
    glPopAttrib();
    if (width == inkTexture.width && height == inkTexture.height) {
      glDeleteTextures(1, &inkTexture.id);
    }
  }
  inkTexture.id = 0;
}

// Makes the texture for an nx x ny grid if there is none of that size, black to begin
// with (a sample never reaches beyond the grid's texels, but this keeps it defined).
void prepareInkTexture(int nx, int ny) {
  static bool listening = false;
  if (!listening) {
    addContextListener(&forgetInkTexture);
    listening = true;
  }
  const int width = powerOfTwoAtLeast(ny), height = powerOfTwoAtLeast(nx);
  if (inkTexture.id != 0 && inkTexture.width == width && inkTexture.height == height) return;
  forgetInkTexture();
  inkTexture.width = width;
  inkTexture.height = height;
  const std::vector<std::uint8_t> black(static_cast<std::size_t>(width) * height * 4, 0);
  glGenTextures(1, &inkTexture.id);
  glBindTexture(GL_TEXTURE_2D, inkTexture.id);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
  // At the grid's first row and column the filter may round a hair outside; there it
  // finds the same cell, not the far side of the texture.
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
  glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
  glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, width, height, 0, GL_RGBA, GL_UNSIGNED_BYTE,
               black.data());
  inkTexture.texels.resize(static_cast<std::size_t>(nx) * ny * 4);
}

// Each cell's colour, worked out once: column i of the grid becomes texel row i.
void fillInkTexels(const ScalarGrid& grid, int nx, int ny) {
  std::uint8_t* texel = inkTexture.texels.data();
  for (int i = 0; i < nx; ++i) {
    const float* column = grid.value[i];
    for (int j = 0; j < ny; ++j, texel += 4) {
      float rgb[3];
      inkRgb(column[j], rgb);
      texel[0] = colourByte(rgb[0]);
      texel[1] = colourByte(rgb[1]);
      texel[2] = colourByte(rgb[2]);
      texel[3] = 255;
    }
  }
}

// The grid over the world rectangle (0, 0)-(nx - 1, ny - 1), unblended.
void drawInkGrid(const ScalarGrid& grid, int nx, int ny) {
  glPushAttrib(GL_TEXTURE_BIT | GL_ENABLE_BIT);
  glPushClientAttrib(GL_CLIENT_PIXEL_STORE_BIT);
  glDisable(GL_BLEND);
  glEnable(GL_TEXTURE_2D);
  prepareInkTexture(nx, ny);
  fillInkTexels(grid, nx, ny);
  glBindTexture(GL_TEXTURE_2D, inkTexture.id);
  glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
  glPixelStorei(GL_UNPACK_ROW_LENGTH, 0);
  glPixelStorei(GL_UNPACK_SKIP_ROWS, 0);
  glPixelStorei(GL_UNPACK_SKIP_PIXELS, 0);
  glTexSubImage2D(GL_TEXTURE_2D, 0, 0, 0, ny, nx, GL_RGBA, GL_UNSIGNED_BYTE,
                  inkTexture.texels.data());
  glTexEnvi(GL_TEXTURE_ENV, GL_TEXTURE_ENV_MODE, GL_REPLACE);
  // Texel centres: s runs along a texel row (the grid's j, world y), t across rows
  // (the grid's i, world x).
  const float s0 = 0.5f / inkTexture.width, s1 = (ny - 0.5f) / inkTexture.width;
  const float t0 = 0.5f / inkTexture.height, t1 = (nx - 0.5f) / inkTexture.height;
  glBegin(GL_QUADS);
  glTexCoord2f(s0, t0);
  glVertex2i(0, 0);
  glTexCoord2f(s0, t1);
  glVertex2i(nx - 1, 0);
  glTexCoord2f(s1, t1);
  glVertex2i(nx - 1, ny - 1);
  glTexCoord2f(s1, t0);
  glVertex2i(0, ny - 1);
  glEnd();
  glPopClientAttrib();
  glPopAttrib();
}

}  // namespace

void inkColour(float value, float alpha) {
  float rgb[3];
  inkRgb(value, rgb);
  glColor4f(rgb[0], rgb[1], rgb[2], alpha);
}

void drawInk(const ScalarGrid& grid, int nx, int ny) {
  const FramePartScope part(FramePart::kInk);
  advanceInkColours();
  if (nx >= 2 && ny >= 2) drawInkGrid(grid, nx, ny);
  drawInkBorder();
}

void drawInkBorder() {
  // Four rectangles that do not overlap, so the frame darkens evenly.
  glEnable(GL_BLEND);
  glBlendFunc(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA);
  glColor4f(0, 0, 0, 0.25f);
  glBegin(GL_QUADS);
  glVertex2i(0, 0), glVertex2i(300, 0), glVertex2i(300, 20), glVertex2i(0, 20);          // bottom
  glVertex2i(0, 205), glVertex2i(300, 205), glVertex2i(300, 225), glVertex2i(0, 225);    // top
  glVertex2i(0, 20), glVertex2i(20, 20), glVertex2i(20, 205), glVertex2i(0, 205);        // left
  glVertex2i(280, 20), glVertex2i(300, 20), glVertex2i(300, 205), glVertex2i(280, 205);  // right
  glEnd();
  glDisable(GL_BLEND);
}

}  // namespace inkfly
