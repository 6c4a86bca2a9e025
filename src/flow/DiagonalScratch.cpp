#include "flow/DiagonalScratch.h"

#include <algorithm>
#include <new>

namespace inkfly {

namespace {

constexpr int kAlignFloats = 8;  // 32 bytes: one AVX2 vector
constexpr int floorAligned(int i) { return i / kAlignFloats * kAlignFloats; }

}  // namespace

DiagonalScratch::DiagonalScratch(int nx, int ny)
    : nx_(nx), ny_(ny), base_(static_cast<std::size_t>(nx + ny - 1)) {
  // Diagonal d holds the cells (i, d - i) for i from max(0, d - (ny - 1)) to
  // min(nx - 1, d); it is stored as the aligned run around them with a vector of
  // padding on either side.
  std::int32_t start = 0;
  for (int d = 0; d <= nx + ny - 2; ++d) {
    const int firstVector = floorAligned(std::max(0, d - (ny - 1)));
    const int endVector = floorAligned(std::min(nx - 1, d)) + kAlignFloats;
    base_[static_cast<std::size_t>(d)] = start + kAlignFloats - firstVector;
    start += (endVector - firstVector) + 2 * kAlignFloats;
  }
  size_ = static_cast<std::size_t>(start);
  first_ = zeroedBlock(size_);
  second_ = zeroedBlock(size_);
}

void DiagonalScratch::clearFirst() { std::fill(first_.get(), first_.get() + size_, 0.0f); }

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
