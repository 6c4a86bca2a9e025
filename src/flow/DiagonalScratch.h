#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "flow/FlowKernels.h"

namespace inkfly {

// The flow solver's scratch for its relaxation sweeps: the diagonal layout of an
// nx x ny grid (see DiagonalIndex) and two grids in it.
//
// Each diagonal is padded so that its cell i lies on a multiple of 8 floats exactly
// when i is a multiple of 8, with 8 floats more on either side: the kernels then load
// and store whole aligned vectors of a diagonal, reading padding beyond its ends for
// lanes they throw away. The padding is zero and stays zero (no kernel writes it), so
// those lanes never meet a value that is not a number or slow to compute with.
class DiagonalScratch {
 public:
  DiagonalScratch(int nx, int ny);

  DiagonalIndex index() const { return {nx_, ny_, base_.data()}; }
  float* first() { return first_.get(); }
  float* second() { return second_.get(); }
  // Zeroes every cell of first().
  void clearFirst();

 private:
  struct AlignedDelete {
    void operator()(float* p) const;
  };
  using Block = std::unique_ptr<float[], AlignedDelete>;
  static Block zeroedBlock(std::size_t size);

  int nx_;
  int ny_;
  std::vector<std::int32_t> base_;  // nx + ny - 1 entries
  std::size_t size_ = 0;            // floats of one grid, padding included
  Block first_;
  Block second_;
};

}  // namespace inkfly
