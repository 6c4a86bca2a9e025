/*
 * Simulates ink carried by a moving fluid on a grid, in plain loops with a fixed time step. Forces
 * and ink are added to single cells; stepVelocity() then spreads and moves the velocity and
 * removes its divergence, and stepInk() moves the ink with the velocity it finds. The outermost
 * ring of cells is a border that setBoundary() derives from the cells inside it. Many loops update
 * in place, so their order is part of the result.
 */
#include "support/ReferenceFlow.h"

#include <cmath>

namespace inkfly::test {

namespace {

constexpr float kDt = 1.0f / 30.0f;  // the game step, the float nearest 1/30

// Truncation toward zero, then the clamp to 0..n-1. Points far outside (or not a
// number) are settled before the conversion, which could not represent them.
int truncateAndClamp(float t, int n) {
  if (std::isnan(t) || t <= -1.0f) return 0;
  if (t >= static_cast<float>(n)) return n - 1;
  int c = static_cast<int>(t);
  if (c < 0) c = 0;
  if (c > n - 1) c = n - 1;
  return c;
}

}  // namespace

ReferenceFlow::ReferenceFlow(int nx, int ny, float x0, float y0, float x1, float y1,
                             float inkDiffusion, float viscosity)
    : nx_(nx),
      ny_(ny),
      x0_(x0),
      y0_(y0),
      x1_(x1),
      y1_(y1),
      inkDiffusion_(inkDiffusion),
      viscosity_(viscosity) {
  const std::size_t cells = static_cast<std::size_t>(nx) * ny;
  for (Array* a : {&u_, &v_, &uPrev_, &vPrev_, &ink_, &inkPrev_}) a->assign(cells, 0.0f);
}

int ReferenceFlow::column(float x) const {
  return truncateAndClamp((x - x0_) / (x1_ - x0_) * nx_, nx_);
}
int ReferenceFlow::row(float y) const {
  return truncateAndClamp((y - y0_) / (y1_ - y0_) * ny_, ny_);
}

void ReferenceFlow::addForce(float x, float y, float fx, float fy) {
  const int i = column(x);
  const int j = row(y);
  at(u_, i, j) = at(u_, i, j) + fx * kDt;
  at(v_, i, j) = at(v_, i, j) + fy * kDt;
}

// Pushes at the point and one world unit to each side. Where cells are wider than that, several of
// the five pushes land in one cell and add up.
void ReferenceFlow::stir(float x, float y, float fx, float fy) {
  addForce(x, y, fx, fy);
  addForce(x + 1, y, fx, fy);
  addForce(x - 1, y, fx, fy);
  addForce(x, y + 1, fx, fy);
  addForce(x, y - 1, fx, fy);
}

void ReferenceFlow::addInk(float x, float y, float amount) {
  const float a = amount * kDt;
  // Keeps the amount that stepInk() scales the grid back to, so both must grow by the same `a`.
  inkTotal_ = inkTotal_ + a;
  at(ink_, column(x), row(y)) = at(ink_, column(x), row(y)) + a;
}

// Kind 1 flips the sign at the left and right walls, kind 2 at the bottom and top, so that the
// velocity across a wall averages to zero there. Other borders copy their neighbour.
void ReferenceFlow::setBoundary(int kind, Array& x) const {
  const int nx = nx_, ny = ny_;
  for (int i = 1; i <= nx - 2; i++) {
    if (kind == 2) {
      at(x, i, 0) = -at(x, i, 1);
      at(x, i, ny - 1) = -at(x, i, ny - 2);
    } else {
      at(x, i, 0) = at(x, i, 1);
      at(x, i, ny - 1) = at(x, i, ny - 2);
    }
  }
  for (int j = 1; j <= ny - 2; j++) {
    if (kind == 1) {
      at(x, 0, j) = -at(x, 1, j);
      at(x, nx - 1, j) = -at(x, nx - 2, j);
    } else {
      at(x, 0, j) = at(x, 1, j);
      at(x, nx - 1, j) = at(x, nx - 2, j);
    }
  }
  // Corners come last, as they average the edge cells set above.
  at(x, 0, 0) = 0.5f * (at(x, 0, 1) + at(x, 1, 0));
  at(x, nx - 1, 0) = 0.5f * (at(x, nx - 2, 0) + at(x, nx - 1, 1));
  at(x, 0, ny - 1) = 0.5f * (at(x, 0, ny - 2) + at(x, 1, ny - 1));
  at(x, nx - 1, ny - 1) = 0.5f * (at(x, nx - 2, ny - 1) + at(x, nx - 1, ny - 2));
}

void ReferenceFlow::diffuse(int kind, Array& x, const Array& source, float rate) const {
  const int nx = nx_, ny = ny_;
  if (rate == 0.0f) {
    // Copies the inner cells only; the border of `x` keeps what it held.
    for (int i = 1; i <= nx - 2; i++) {
      for (int j = 1; j <= ny - 2; j++) at(x, i, j) = at(source, i, j);
    }
    return;
  }
  const float a = static_cast<float>(nx - 2) * static_cast<float>(ny - 2) * rate * kDt;
  // Makes the weights add up to 1: with a = 1, c is 0.2 and the cell becomes the mean of its
  // source and four neighbours. The neighbours at i - 1 and j - 1 already hold new values.
  const float c = 1.0f / (1.0f + 4.0f * a);
  for (int i = 1; i <= nx - 2; i++) {
    for (int j = 1; j <= ny - 2; j++) {
      at(x, i, j) = (at(source, i, j) +
                     a * (at(x, i - 1, j) + at(x, i + 1, j) + at(x, i, j - 1) + at(x, i, j + 1))) *
                    c;
    }
  }
  setBoundary(kind, x);
}

void ReferenceFlow::advect(int kind, Array& d, const Array& source, const Array& u,
                           const Array& v) const {
  const int nx = nx_, ny = ny_;
  for (int i = 1; i <= nx - 2; i++) {
    for (int j = 1; j <= ny - 2; j++) {
      // Looks back to where the cell's content came from. With nx = 100 and u = 0.3 that is 100 *
      // 0.3 / 30 = 1 cell to the left.
      float x = static_cast<float>(i) - static_cast<float>(nx) * kDt * at(u, i, j);
      float y = static_cast<float>(j) - static_cast<float>(ny) * kDt * at(v, i, j);
      if (x <= 0.5f) x = 0.5f;
      // Keeps i0 + 1 inside the grid: for nx = 10 the limit is 8.5, which reads columns 8 and 9.
      if (x >= static_cast<float>(nx) - 1.5f) x = static_cast<float>(nx) - 1.5f;
      if (y <= 0.5f) y = 0.5f;
      if (y >= static_cast<float>(ny) - 1.5f) y = static_cast<float>(ny) - 1.5f;
      const int i0 = static_cast<int>(x);
      const int i1 = i0 + 1;
      const float s1 = x - static_cast<float>(i0);
      const float s0 = 1.0f - s1;
      const int j0 = static_cast<int>(y);
      const int j1 = j0 + 1;
      const float t1 = y - static_cast<float>(j0);
      const float t0 = 1.0f - t1;
      at(d, i, j) = s0 * (t0 * at(source, i0, j0) + t1 * at(source, i0, j1)) +
                    s1 * (t0 * at(source, i1, j0) + t1 * at(source, i1, j1));
    }
  }
  setBoundary(kind, d);
}

// `p` and `div` are scratch space and lose their contents. The pressure starts at zero and gets a
// fixed 15 sweeps, then its gradient is taken from the velocity.
void ReferenceFlow::project(Array& u, Array& v, Array& p, Array& div) const {
  const int nx = nx_, ny = ny_;
  const float hx = 1.0f / static_cast<float>(nx);
  const float hy = 1.0f / static_cast<float>(ny);
  for (int i = 1; i <= nx - 2; i++) {
    for (int j = 1; j <= ny - 2; j++) {
      at(div, i, j) = -0.5f * (hx * (at(u, i + 1, j) - at(u, i - 1, j)) +
                               hy * (at(v, i, j + 1) - at(v, i, j - 1)));
      at(p, i, j) = 0.0f;
    }
  }
  setBoundary(0, div);
  setBoundary(0, p);
  for (int sweep = 0; sweep < 15; sweep++) {
    for (int i = 1; i <= nx - 2; i++) {
      for (int j = 1; j <= ny - 2; j++) {
        at(p, i, j) = (at(div, i, j) + at(p, i - 1, j) + at(p, i + 1, j) + at(p, i, j - 1) +
                       at(p, i, j + 1)) *
                      0.25f;
      }
    }
    setBoundary(0, p);
  }
  for (int i = 1; i <= nx - 2; i++) {
    for (int j = 1; j <= ny - 2; j++) {
      at(u, i, j) =
          at(u, i, j) - 0.5f * static_cast<float>(nx) * (at(p, i + 1, j) - at(p, i - 1, j));
      at(v, i, j) =
          at(v, i, j) - 0.5f * static_cast<float>(ny) * (at(p, i, j + 1) - at(p, i, j - 1));
    }
  }
  setBoundary(1, u);
  setBoundary(2, v);
}

// The two pairs of arrays swap roles: u_ and v_ are scratch for the first project() and are then
// refilled by advect(). Both advect() calls read the Prev pair, so the second does not see the u_
// just written.
void ReferenceFlow::stepVelocity() {
  diffuse(1, uPrev_, u_, viscosity_);
  diffuse(2, vPrev_, v_, viscosity_);
  project(uPrev_, vPrev_, u_, v_);
  advect(1, u_, uPrev_, uPrev_, vPrev_);
  advect(2, v_, vPrev_, uPrev_, vPrev_);
  project(u_, v_, uPrev_, vPrev_);
}

void ReferenceFlow::stepInk() {
  diffuse(0, inkPrev_, ink_, inkDiffusion_);
  advect(0, ink_, inkPrev_, u_, v_);

  double positive = 0.0;
  double negative = 0.0;
  for (int i = 0; i < nx_; i++) {
    for (int j = 0; j < ny_; j++) {
      const float value = at(ink_, i, j);
      if (value > 0.0f) {
        positive = positive + static_cast<double>(value);
      } else {
        negative = negative + static_cast<double>(value);
      }
    }
  }
  const double total = static_cast<double>(inkTotal_);
  // Solves k * positive + negative / k = total. With 6, -4 and 5 the root is 11 and k = 16 / 12,
  // which gives 8 - 3 = 5. The sums include the border, while the scaling below leaves it alone.
  const float k = static_cast<float>(
      (total + std::sqrt(total * total - 4.0 * negative * positive)) / (2.0 * positive));
  const float kInverse = 1.0f / k;
  // With no positive ink the division gives infinity or NaN, and the ink stays unscaled.
  if (std::isinf(k) || std::isnan(k) || std::isinf(kInverse) || std::isnan(kInverse)) return;
  for (int i = 1; i <= nx_ - 2; i++) {
    for (int j = 1; j <= ny_ - 2; j++) {
      if (at(ink_, i, j) > 0.0f) {
        at(ink_, i, j) = at(ink_, i, j) * k;
      } else {
        at(ink_, i, j) = at(ink_, i, j) * kInverse;
      }
    }
  }
}

}  // namespace inkfly::test
