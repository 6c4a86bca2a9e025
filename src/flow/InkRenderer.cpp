#include "flow/InkRenderer.h"

#include <GL/gl.h>

#include <cmath>

#include "flow/ScalarGrid.h"
#include "shell/FramePart.h"
#include "shell/Random.h"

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

void inkColour(float value, float alpha) {
  const float s = value * 20;
  if (s < 0) {
    glColor4f(-s * negativeInkColour[0], -s * negativeInkColour[1], -s * negativeInkColour[2],
              alpha);
  } else {
    glColor4f(s * positiveInkColour[0], s * positiveInkColour[1], s * positiveInkColour[2], alpha);
  }
}

void drawInk(const ScalarGrid& grid, int nx, int ny) {
  const FramePartScope part(FramePart::kInk);
  advanceInkColours();

  // Each cell's value sits at the world point (i, j); smooth shading blends
  // neighbours. This relies on the grid mapping one cell to one unit from the origin.
  glDisable(GL_BLEND);
  glBegin(GL_QUADS);
  for (int i = 0; i <= nx - 2; ++i) {
    const float* left = grid.value[i];
    const float* right = grid.value[i + 1];
    for (int j = 0; j <= ny - 2; ++j) {
      inkColour(left[j], 1);
      glVertex2i(i, j);
      inkColour(right[j], 1);
      glVertex2i(i + 1, j);
      inkColour(right[j + 1], 1);
      glVertex2i(i + 1, j + 1);
      inkColour(left[j + 1], 1);
      glVertex2i(i, j + 1);
    }
  }
  glEnd();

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

void randomiseInkPhase() {
  // 0.6103702 is the float nearest 20000/32767: the phase is uniform over
  // [-10000, 10000].
  inkPhase = rand() * 0.6103702f - 10000;
}

}  // namespace inkfly
