#pragma once

// The flow step written the plainest way, straight from the rules, as the oracle for
// the game's FlowSolver and the baseline of its benchmark. It shares no code with
// src/game/flow: its own arrays, its own cell mapping, every kernel a literal transcription
// with an at(i, j) accessor. It is slow on purpose; the game's solver may be fast in
// any way that keeps every bit of its results equal to these.

#include <cstddef>
#include <vector>

namespace inkfly::test {

class ReferenceFlow {
 public:
  // Arguments in the game solver's order: the ink's diffusion before the viscosity.
  ReferenceFlow(int nx, int ny, float x0, float y0, float x1, float y1, float inkDiffusion,
                float viscosity);

  void stepVelocity();
  void stepInk();

  void addForce(float x, float y, float fx, float fy);
  void stir(float x, float y, float fx, float fy);
  // The ink grid's addAt: amount per second of game time.
  void addInk(float x, float y, float amount);

  // Column-major arrays of nx * ny floats, laid out as the game's grids are, so their
  // bytes can be compared with the game's directly.
  const std::vector<float>& u() const { return u_; }
  const std::vector<float>& v() const { return v_; }
  const std::vector<float>& ink() const { return ink_; }
  float inkTotal() const { return inkTotal_; }

 private:
  using Array = std::vector<float>;

  float& at(Array& a, int i, int j) const { return a[static_cast<std::size_t>(i) * ny_ + j]; }
  float at(const Array& a, int i, int j) const { return a[static_cast<std::size_t>(i) * ny_ + j]; }
  int column(float x) const;
  int row(float y) const;

  void setBoundary(int kind, Array& x) const;
  void diffuse(int kind, Array& x, const Array& source, float rate) const;
  void advect(int kind, Array& d, const Array& source, const Array& u, const Array& v) const;
  void project(Array& u, Array& v, Array& p, Array& div) const;

  int nx_, ny_;
  float x0_, y0_, x1_, y1_;
  float inkDiffusion_;
  float viscosity_;
  Array u_, v_, uPrev_, vPrev_;
  Array ink_, inkPrev_;
  float inkTotal_ = 0.0f;
};

}  // namespace inkfly::test
