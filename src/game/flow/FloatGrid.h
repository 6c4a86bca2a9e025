#pragma once

#include <cstddef>
#include <vector>

namespace inkfly {

// A 2-D array of floats, nx columns by ny rows, indexed [i][j] with i the column
// (world x) and j the row (world y). One contiguous block, column by column: the ny
// values of a column are adjacent, so loops with j inner walk memory in order.
// Created filled with zeros.
class FloatGrid {
 public:
  FloatGrid(int nx, int ny);
  FloatGrid(const FloatGrid&) = delete;
  FloatGrid& operator=(const FloatGrid&) = delete;

  float* operator[](int i) { return columns_[static_cast<std::size_t>(i)]; }
  const float* operator[](int i) const { return columns_[static_cast<std::size_t>(i)]; }

  int nx() const { return nx_; }
  int ny() const { return ny_; }

  // The whole block, column after column (nx * ny values).
  float* data() { return block_.data(); }
  const float* data() const { return block_.data(); }
  std::size_t size() const { return block_.size(); }

  void fill(float value);
  // Exchanges the cells of two grids of the same size (their blocks, not copies).
  void swap(FloatGrid& other);

 private:
  int nx_;
  int ny_;
  std::vector<float> block_;
  std::vector<float*> columns_;  // not owned: each points into block_
};

}  // namespace inkfly
