// Draws the game's sprites and its desktop icons and writes them as PNGs.
//
// The committed media/*.png come from this program. To regenerate them, build and run
// it from the repository root:
//     cmake --build --preset default --target spritegen && build/default/spritegen
// (an optional argument names another output directory instead of media/).
//
// With `--icons DIR` it draws the icon instead, the red firefly on swirling ink, as
// DIR/inkfly-<side>.png at each side the desktop icon theme asks for; the build runs
// this for the install, so the icons are not committed. The game's window shows the
// same icon, at 64 x 64, from media/icon.png, which is committed with the sprites.
//
// Every sprite is 64 x 64 RGBA, drawn from shape functions in a square of side 2
// centred on the image (u right, v down, both -1..1), with 4 x 4 samples per pixel so
// that the edges are soft. Sprites are shown 6 to 8 world units wide, about 20 to 27
// pixels at 1024 x 768, so each one is a single bold, high-contrast shape.

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <functional>
#include <string>
#include <vector>

#include "png/PngFile.h"

namespace {

constexpr int kSpriteSide = 64;
constexpr int kIconSides[] = {48, 64, 128, 256};
constexpr int kSamples = 4;  // per pixel along each axis
constexpr float kPi = 3.14159265f;

struct Colour {
  float r, g, b, a;  // straight (not premultiplied) colour; a is coverage times opacity
};

Colour mix(Colour x, Colour y, float t) {
  return {x.r + (y.r - x.r) * t, x.g + (y.g - x.g) * t, x.b + (y.b - x.b) * t,
          x.a + (y.a - x.a) * t};
}

float clamp01(float t) { return std::clamp(t, 0.0f, 1.0f); }

// A layer gives the colour at a point; nothing there is alpha 0.
using Layer = std::function<Colour(float u, float v)>;

// The picture, premultiplied so that layers composite and average correctly.
class Canvas {
 public:
  explicit Canvas(int side) : side_(side), pixels_(side * side, Colour{0, 0, 0, 0}) {}

  // Layers painted from now on are drawn `scale` times their size, centred at (cu,
  // cv) of the picture. The icon shows the firefly sprite's drawing this way; a
  // sprite is drawn at scale 1 about the centre, where the mapping is exact.
  void view(float cu, float cv, float scale) {
    cu_ = cu;
    cv_ = cv;
    scale_ = scale;
  }

  // Composites the layer over what is there, averaging kSamples^2 samples a pixel.
  void paint(const Layer& layer) {
    for (int y = 0; y < side_; ++y) {
      for (int x = 0; x < side_; ++x) {
        Colour sum{0, 0, 0, 0};
        for (int sy = 0; sy < kSamples; ++sy) {
          for (int sx = 0; sx < kSamples; ++sx) {
            const float u = (x + (sx + 0.5f) / kSamples) / side_ * 2 - 1;
            const float v = (y + (sy + 0.5f) / kSamples) / side_ * 2 - 1;
            const Colour c = layer((u - cu_) / scale_, (v - cv_) / scale_);
            const float a = clamp01(c.a);
            sum.r += clamp01(c.r) * a;
            sum.g += clamp01(c.g) * a;
            sum.b += clamp01(c.b) * a;
            sum.a += a;
          }
        }
        const float n = kSamples * kSamples;
        Colour& p = pixels_[y * side_ + x];
        const float keep = 1 - sum.a / n;
        p = {sum.r / n + p.r * keep, sum.g / n + p.g * keep, sum.b / n + p.b * keep,
             sum.a / n + p.a * keep};
      }
    }
  }

  bool save(const std::string& path) const {
    std::vector<std::uint8_t> rgba;
    rgba.reserve(pixels_.size() * 4);
    for (const Colour& p : pixels_) {
      const float a = clamp01(p.a);
      // Straight alpha in the file; fully transparent pixels are black.
      const float r = a > 0 ? p.r / a : 0, g = a > 0 ? p.g / a : 0, b = a > 0 ? p.b / a : 0;
      for (float channel : {r, g, b, a}) {
        rgba.push_back(static_cast<std::uint8_t>(std::lround(clamp01(channel) * 255)));
      }
    }
    std::string error;
    if (inkfly::writePng(path, side_, side_, 4, rgba.data(), &error)) return true;
    std::fprintf(stderr, "Couldn't write %s: %s\n", path.c_str(), error.c_str());
    return false;
  }

 private:
  int side_;
  float cu_ = 0, cv_ = 0, scale_ = 1;
  std::vector<Colour> pixels_;
};

// A lit sphere of `radius` centred at (cu, cv): diffuse and specular light from the
// upper left, a darker rim, opaque inside the outline.
Layer sphere(float cu, float cv, float radius, Colour base, float shine) {
  return [=](float u, float v) -> Colour {
    const float x = (u - cu) / radius, y = -(v - cv) / radius;  // y up for the light
    const float rr = x * x + y * y;
    if (rr > 1) return {0, 0, 0, 0};
    const float z = std::sqrt(1 - rr);
    const float lx = -0.45f, ly = 0.55f, lz = 0.70f;  // unit length, upper left, in front
    const float diffuse = std::max(0.0f, x * lx + y * ly + z * lz);
    // Blinn's half vector between the light and the viewer (0, 0, 1).
    const float hx = lx, hy = ly, hz = lz + 1;
    const float hl = std::sqrt(hx * hx + hy * hy + hz * hz);
    const float specular = std::pow(std::max(0.0f, (x * hx + y * hy + z * hz) / hl), 40.0f);
    const float light = 0.25f + 0.85f * diffuse;
    return {base.r * light + shine * specular, base.g * light + shine * specular,
            base.b * light + shine * specular, base.a};
  };
}

// A radial glow: opacity falls off like a Gaussian of the distance from (cu, cv), and
// to nothing at the image's edge, so that no square outline shows over the ink.
Layer glow(float cu, float cv, float width, Colour colour) {
  return [=](float u, float v) -> Colour {
    const float d = std::hypot(u - cu, v - cv) / width;
    const float window = clamp01((1 - std::max(std::fabs(u), std::fabs(v))) / 0.2f);
    return {colour.r, colour.g, colour.b, colour.a * std::exp(-d * d) * window};
  };
}

// A filled ellipse with semi-axes (ru, rv) rotated by `angle` (radians, clockwise on
// the image since v points down).
Layer ellipse(float cu, float cv, float ru, float rv, float angle, Colour colour) {
  return [=](float u, float v) -> Colour {
    const float c = std::cos(angle), s = std::sin(angle);
    const float x = (u - cu) * c + (v - cv) * s;
    const float y = -(u - cu) * s + (v - cv) * c;
    const bool inside = (x * x) / (ru * ru) + (y * y) / (rv * rv) <= 1;
    return inside ? colour : Colour{0, 0, 0, 0};
  };
}

// A filled triangle.
Layer triangle(float au, float av, float bu, float bv, float cu, float cv, Colour colour) {
  return [=](float u, float v) -> Colour {
    auto side = [&](float pu, float pv, float qu, float qv) {
      return (qu - pu) * (v - pv) - (qv - pv) * (u - pu);
    };
    const float d1 = side(au, av, bu, bv), d2 = side(bu, bv, cu, cv), d3 = side(cu, cv, au, av);
    const bool negative = d1 < 0 || d2 < 0 || d3 < 0;
    const bool positive = d1 > 0 || d2 > 0 || d3 > 0;
    return negative && positive ? Colour{0, 0, 0, 0} : colour;
  };
}

// The two sides' colours, as the fireflies wear them.
constexpr Colour kRedFirefly{1, 0.5f, 0, 1};
constexpr Colour kBlueFirefly{0, 0.5f, 1, 1};

// A firefly: a soft halo in its side's colour, two pale wings, and a glowing body
// with a white-hot core.
void drawFirefly(Canvas& canvas, Colour side) {
  canvas.paint(glow(0, 0.05f, 0.66f, {side.r, side.g, side.b, 0.95f}));
  const Colour wing{0.92f, 0.95f, 1.0f, 0.45f};
  canvas.paint(ellipse(-0.30f, -0.30f, 0.34f, 0.17f, 0.6f, wing));
  canvas.paint(ellipse(0.30f, -0.30f, 0.34f, 0.17f, -0.6f, wing));
  canvas.paint(ellipse(0, 0.08f, 0.27f, 0.38f, 0, {side.r, side.g, side.b, 1}));
  canvas.paint(ellipse(0, -0.30f, 0.15f, 0.13f, 0,
                       {side.r * 0.45f, side.g * 0.45f, side.b * 0.45f, 1}));  // the head
  const Colour hot = mix(side, {1, 1, 0.85f, 1}, 0.75f);
  canvas.paint(glow(0, 0.14f, 0.2f, {hot.r, hot.g, hot.b, 1}));
}

void drawMetalBall(Canvas& canvas) {
  canvas.paint(sphere(0, 0, 0.9f, {0.62f, 0.64f, 0.68f, 1}, 0.9f));
}

// A spin ball: a teal sphere with a white arrow curling three quarters round it, so
// that its turning shows.
void drawSpinBall(Canvas& canvas) {
  canvas.paint(sphere(0, 0, 0.9f, {0.15f, 0.62f, 0.58f, 1}, 0.7f));
  const Colour mark{1, 1, 1, 1};
  const float radius = 0.52f, halfWidth = 0.11f;
  canvas.paint([=](float u, float v) -> Colour {
    const float r = std::hypot(u, v);
    float theta = std::atan2(-v, u);  // counter-clockwise from +u, as seen
    if (theta < 0) theta += 2 * kPi;
    // The arc runs from 0 to 1.5 pi; the arrowhead sits at its end.
    const bool onArc = std::fabs(r - radius) < halfWidth && theta > 0.15f && theta < 1.45f * kPi;
    return onArc ? mark : Colour{0, 0, 0, 0};
  });
  // The arrowhead at the arc's start, pointing clockwise (down, at angle 0).
  canvas.paint(triangle(radius - 0.27f, -0.16f, radius + 0.27f, -0.16f, radius, 0.20f, mark));
}

// A rocket pointing along +u (right): a white body, a red nose cone and fins, a blue
// porthole and a flame behind.
void drawRocketBall(Canvas& canvas) {
  canvas.paint(glow(-0.72f, 0, 0.22f, {1, 0.75f, 0.2f, 1}));
  canvas.paint(ellipse(-0.66f, 0, 0.26f, 0.11f, 0, {1, 0.95f, 0.6f, 1}));  // the flame's core
  const Colour red{0.86f, 0.12f, 0.1f, 1};
  canvas.paint(triangle(-0.55f, -0.2f, -0.1f, -0.2f, -0.62f, -0.62f, red));  // upper fin
  canvas.paint(triangle(-0.55f, 0.2f, -0.1f, 0.2f, -0.62f, 0.62f, red));     // lower fin
  // The body: a cylinder shaded across its width.
  canvas.paint([](float u, float v) -> Colour {
    if (u < -0.58f || u > 0.36f || std::fabs(v) > 0.26f) return {0, 0, 0, 0};
    const float across = v / 0.26f;
    const float light =
        0.55f + 0.45f * std::sqrt(std::max(0.0f, 1 - across * across)) - 0.15f * across;
    return {0.95f * light, 0.95f * light, 0.97f * light, 1};
  });
  // The nose: an ogive from the body's end to the tip at u = 0.92.
  canvas.paint([=](float u, float v) -> Colour {
    if (u < 0.35f || u > 0.92f) return {0, 0, 0, 0};
    const float t = (u - 0.35f) / 0.57f;
    const float half = 0.26f * std::sqrt(std::max(0.0f, 1 - t * t));
    if (std::fabs(v) > half) return {0, 0, 0, 0};
    const float light = 0.8f - 0.3f * (v / 0.26f);
    return {red.r * light + 0.1f, red.g * light, red.b * light, 1};
  });
  canvas.paint(ellipse(0.02f, 0, 0.12f, 0.12f, 0, {0.1f, 0.1f, 0.2f, 1}));
  canvas.paint(ellipse(0.02f, 0, 0.085f, 0.085f, 0, {0.3f, 0.65f, 1, 1}));
}

// A horn ball: a golden-brown sphere with an ivory horn pointing to the top of the
// image.
void drawHornBall(Canvas& canvas) {
  // The horn: a cone bent slightly, tip at the top edge, base inside the sphere.
  canvas.paint([](float u, float v) -> Colour {
    const float top = -0.95f, base = -0.2f;
    if (v < top || v > base) return {0, 0, 0, 0};
    const float t = (v - top) / (base - top);  // 0 at the tip, 1 at the base
    const float centre = 0.06f * (1 - t) * t * 4;
    const float half = 0.34f * t;
    const float across = (u - centre) / std::max(half, 1e-4f);
    if (std::fabs(across) > 1) return {0, 0, 0, 0};
    const float light = 0.7f + 0.3f * (1 - across * across) - 0.2f * across;
    return {0.98f * light, 0.93f * light, 0.78f * light, 1};
  });
  canvas.paint(sphere(0, 0.24f, 0.7f, {0.78f, 0.5f, 0.16f, 1}, 0.6f));
  // The horn's rings where it meets the ball.
  canvas.paint(ellipse(0, -0.43f, 0.33f, 0.08f, 0, {0.55f, 0.33f, 0.1f, 1}));
}

// A vortex: a dark violet disc with two bright spiral arms winding into its eye.
void drawVortexBall(Canvas& canvas) {
  canvas.paint([](float u, float v) -> Colour {
    const float r = std::hypot(u, v);
    if (r > 0.95f) return {0, 0, 0, 0};
    const float theta = std::atan2(v, u);
    // Two arms of an Archimedean spiral: bright where 2 theta + 11 r is a multiple of
    // 2 pi.
    const float arm = std::pow(0.5f + 0.5f * std::cos(2 * theta + 11 * r), 3.0f);
    const float edge = clamp01((0.95f - r) / 0.18f);  // a soft rim
    const float eye = clamp01(r / 0.2f);
    const Colour dark{0.18f, 0.05f, 0.3f, 1};
    const Colour bright{0.95f, 0.55f, 1, 1};
    Colour c = mix(dark, bright, arm * eye);
    c.a = 0.35f + 0.65f * edge;
    c.a *= clamp01((0.95f - r) / 0.04f);
    return c;
  });
}

// The game's look in one picture for the desktop: a rounded square of dark water
// stirred into a red and a blue arm of ink, and the red firefly in the middle.
void drawIcon(Canvas& canvas, Colour firefly) {
  canvas.paint([](float u, float v) -> Colour {
    constexpr float kHalf = 0.94f, kCorner = 0.3f;  // leaves the theme's small margin
    const float qu = std::max(std::fabs(u) - (kHalf - kCorner), 0.0f);
    const float qv = std::max(std::fabs(v) - (kHalf - kCorner), 0.0f);
    if (std::hypot(qu, qv) > kCorner) return {0, 0, 0, 0};
    const float r = std::hypot(u, v);
    // Positive ink where the spiral's sine is up, negative where it is down; none in
    // the eye, where the firefly sits.
    const float ink = std::sin(2 * std::atan2(v, u) + 5 * r) * clamp01((r - 0.42f) / 0.3f);
    const Colour water{0.03f, 0.04f, 0.1f, 1};
    const Colour red{0.95f, 0.18f, 0.08f, 1}, blue{0.1f, 0.38f, 1, 1};
    return ink > 0 ? mix(water, red, 0.7f * ink) : mix(water, blue, -0.7f * ink);
  });
  canvas.view(0, 0, 0.72f);
  drawFirefly(canvas, firefly);
}

struct Sprite {
  const char* file;
  std::function<void(Canvas&)> draw;
};

// Writes the icon at every side into `directory` as inkfly-<side>.png.
bool writeIcons(const std::string& directory) {
  for (int side : kIconSides) {
    Canvas canvas(side);
    drawIcon(canvas, kRedFirefly);
    const std::string path = directory + "/inkfly-" + std::to_string(side) + ".png";
    if (!canvas.save(path)) return false;
    std::printf("%s\n", path.c_str());
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc == 3 && std::string(argv[1]) == "--icons") return writeIcons(argv[2]) ? 0 : 1;
  if (argc > 2 || (argc == 2 && argv[1][0] == '-')) {
    std::fprintf(stderr, "usage: spritegen [DIRECTORY] | spritegen --icons DIRECTORY\n");
    return 2;
  }
  const std::string directory = argc > 1 ? argv[1] : "media";
  const Sprite sprites[] = {
      {"redfirefly.png", [](Canvas& c) { drawFirefly(c, kRedFirefly); }},
      {"bluefirefly.png", [](Canvas& c) { drawFirefly(c, kBlueFirefly); }},
      {"metalball.png", drawMetalBall},
      {"spinball.png", drawSpinBall},
      {"rocketball.png", drawRocketBall},
      {"hornball.png", drawHornBall},
      {"vortexball.png", drawVortexBall},
      {"icon.png", [](Canvas& c) { drawIcon(c, kRedFirefly); }},
  };
  for (const Sprite& sprite : sprites) {
    Canvas canvas(kSpriteSide);
    sprite.draw(canvas);
    const std::string path = directory + "/" + sprite.file;
    if (!canvas.save(path)) return 1;
    std::printf("%s\n", path.c_str());
  }
  return 0;
}
