#pragma once

#include <cstddef>
#include <memory>

#include "game/flow/FlowKernels.h"

namespace inkfly {

// The flow solver's scratch for its relaxation sweeps: two grids in the diagonal
// layout of an nx x ny grid (see DiagonalIndex).
//
// The stride is a multiple of 16 floats and every grid's origin is aligned, so that
// cell i of a diagonal starts an aligned vector of the widest lanes (16 floats) when i
// is a multiple of 16; and it leaves 32 floats of padding on either side of every
// diagonal's cells: the kernels load and store whole aligned vectors, reading up to
// two vectors beyond a diagonal's ends for lanes that they throw away. The padding is
// zero and stays zero (no kernel writes anything else there), so those lanes never meet
// a value that is not a number or slow to compute with.
class DiagonalScratch {
 public:
  DiagonalScratch(int nx, int ny);

  DiagonalIndex index() const { return {nx_, ny_, stride_}; }
  // The origins of the two grids.
  float* first() { return first_.get() + kPadding; }
  float* second() { return second_.get() + kPadding; }

 private:
  struct AlignedDelete {
    void operator()(float* p) const;
  };
  using Block = std::unique_ptr<float[], AlignedDelete>;
  static Block zeroedBlock(std::size_t size);

  static constexpr int kPadding = 32;

  int nx_;
  int ny_;
  int stride_;
  std::size_t size_;  // floats of one grid, padding included
  Block first_;
  Block second_;
};

}  // namespace inkfly
