#include "game/flow/FloatGrid.h"

#include <algorithm>

namespace inkfly {

FloatGrid::FloatGrid(int nx, int ny)
    : nx_(nx), ny_(ny), block_(static_cast<std::size_t>(nx) * static_cast<std::size_t>(ny), 0.0f) {
  columns_.reserve(static_cast<std::size_t>(nx));
  for (int i = 0; i < nx; ++i) {
    columns_.push_back(block_.data() + static_cast<std::size_t>(i) * static_cast<std::size_t>(ny));
  }
}

void FloatGrid::fill(float value) { std::fill(block_.begin(), block_.end(), value); }

void FloatGrid::swap(FloatGrid& other) {
  // The column pointers go with their blocks: a vector's swap keeps its storage.
  block_.swap(other.block_);
  columns_.swap(other.columns_);
}

}  // namespace inkfly
