#include "game/flow/DiagonalScratch.h"

#include <algorithm>
#include <new>

namespace inkfly {

namespace {

constexpr int kAlignFloats = 16;  // 64 bytes: one AVX-512 vector
constexpr int ceilAligned(int n) { return (n + kAlignFloats - 1) / kAlignFloats * kAlignFloats; }

}  // namespace

// Diagonal d holds the cells (i, d - i) for i from max(0, d - (ny - 1)) to
// min(nx - 1, d). Its last cell and the first of diagonal d + 1 lie
// stride + (max(0, d + 2 - ny) - min(nx - 1, d)) floats apart, and that difference is
// above -min(nx, ny): a stride of min(nx, ny) plus two paddings keeps the padded runs
// apart.
DiagonalScratch::DiagonalScratch(int nx, int ny)
    : nx_(nx),
      ny_(ny),
      stride_(ceilAligned(std::min(nx, ny) + 2 * kPadding)),
      size_(static_cast<std::size_t>(nx + ny - 2) * static_cast<std::size_t>(stride_) +
            static_cast<std::size_t>(ceilAligned(nx + 2 * kPadding))),
      first_(zeroedBlock(size_)),
      second_(zeroedBlock(size_)) {}

void DiagonalScratch::AlignedDelete::operator()(float* p) const {
  ::operator delete[](p, std::align_val_t(kAlignFloats * sizeof(float)));
}

DiagonalScratch::Block DiagonalScratch::zeroedBlock(std::size_t size) {
  auto* p = static_cast<float*>(
      ::operator new[](size * sizeof(float), std::align_val_t(kAlignFloats * sizeof(float))));
  std::fill(p, p + size, 0.0f);
  return Block(p);
}

}  // namespace inkfly
