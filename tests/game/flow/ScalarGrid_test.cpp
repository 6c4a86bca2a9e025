/*
 * Checks how a scalar grid turns points into cells and how its point operations keep a running
 * total in step with the cells. Points go in as floats, pass through the cell mapping and reach
 * one cell, after which the tests look straight into value, previous and total. The mapping
 * matters most, since addAt, setAt and valueAt must agree with cellX and cellY on the cell. The
 * last test covers the array layout beneath the grid.
 */
#include "game/flow/ScalarGrid.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "game/base/TimeStep.h"

namespace inkfly {
namespace {

constexpr float kInf = std::numeric_limits<float>::infinity();
constexpr float kNaN = std::numeric_limits<float>::quiet_NaN();

// The game's ink grid: 300 x 225 cells over (0, 0)-(300, 225).
ScalarGrid gameGrid() { return ScalarGrid(300, 225, 0, 0, 300, 225, 0); }

// The sum of every cell of an array.
double sumOf(const FloatGrid& grid) {
  // Adding in double keeps rounding from 67,500 float additions out of the result.
  double sum = 0;
  for (std::size_t n = 0; n < grid.size(); ++n) sum += grid.data()[n];
  return sum;
}

struct CellCase {
  char axis;  // 'x' or 'y'
  float coordinate;
  int cell;
};

TEST(ScalarGrid, MapsPointsToCellsByTruncatingAndClamping) {
  // The far edge belongs to the last cell: 300.0 would truncate to 300, one past the end, and is
  // clamped to 299. Converting a float beyond the int range is undefined in C++, so 1e30 and the
  // infinities must be limited before the cast.
  const CellCase cases[] = {
      {'x', 12.7f, 12},    {'x', 300.0f, 299}, {'x', -0.5f, 0},  {'x', -3.0f, 0},
      {'y', 224.99f, 224}, {'x', 0.0f, 0},     {'x', 0.999f, 0}, {'x', 1.0f, 1},
      {'x', 299.5f, 299},  {'y', 225.0f, 224}, {'y', -0.01f, 0}, {'y', 112.5f, 112},
      {'x', 1e30f, 299},   {'x', -1e30f, 0},   {'y', kInf, 224}, {'y', -kInf, 0},
  };
  const ScalarGrid grid = gameGrid();
  for (const CellCase& c : cases) {
    const int cell = c.axis == 'x' ? grid.cellX(c.coordinate) : grid.cellY(c.coordinate);
    EXPECT_EQ(cell, c.cell) << "cell" << c.axis << "(" << c.coordinate << ")";
  }
}

TEST(ScalarGrid, MapsByItsOwnRectangleAndCellCount) {
  // 10 x 5 cells over (100, 50)-(200, 100): cells are 10 by 10 units.
  const ScalarGrid grid(10, 5, 100, 50, 200, 100, 0);
  // The offset is divided by the cell size: (155 - 100) / 10 = 5.5 gives cell 5, and y = 130 gives
  // 8, clamped to row 4.
  EXPECT_EQ(grid.cellX(100.0f), 0);
  EXPECT_EQ(grid.cellX(155.0f), 5);
  EXPECT_EQ(grid.cellX(199.9f), 9);
  EXPECT_EQ(grid.cellX(50.0f), 0);
  EXPECT_EQ(grid.cellY(69.0f), 1);
  EXPECT_EQ(grid.cellY(130.0f), 4);
}

TEST(ScalarGrid, PointsNowhereNearTheGridStayInsideTheArrays) {
  // Every writer and reader on wild points; the sanitizer builds catch any stray
  // index, and each write must land in one of the four corner or edge cells.
  const float wild[] = {-1e30f, -301.0f, -1.0f, 1e9f, 1e30f, kInf, -kInf, kNaN};
  for (float x : wild) {
    for (float y : wild) {
      ScalarGrid grid = gameGrid();
      grid.addAt(x, y, 3.0f);
      const int i = grid.cellX(x), j = grid.cellY(y);
      ASSERT_TRUE(i == 0 || i == 299) << x;
      ASSERT_TRUE(j == 0 || j == 224) << y;
      EXPECT_FLOAT_EQ(grid.value[i][j], 3.0f * kTimeStep) << x << ", " << y;
      EXPECT_FLOAT_EQ(grid.valueAt(x, y), 3.0f * kTimeStep);
      grid.setAt(x, y, 0.0f);
      EXPECT_EQ(sumOf(grid.value), 0.0);
    }
  }
}

TEST(ScalarGrid, AddAtPoursARatePerSecondIntoOneCellAndTheTotal) {
  ScalarGrid grid = gameGrid();
  grid.addAt(40.5f, 60.2f, 3.0f);
  EXPECT_FLOAT_EQ(grid.value[40][60], 0.1f);
  EXPECT_FLOAT_EQ(grid.total, 0.1f);
  EXPECT_FLOAT_EQ(static_cast<float>(sumOf(grid.value)), 0.1f);  // nothing spread around

  // With a step of 1/30 second, -6 pours -0.2, taking the cell from 0.1 to -0.1.
  grid.addAt(40.9f, 60.9f, -6.0f);  // same cell, the other sign
  EXPECT_FLOAT_EQ(grid.value[40][60], -0.1f);
  EXPECT_FLOAT_EQ(grid.total, -0.1f);
}

TEST(ScalarGrid, SetAtOverwritesTheCellAndMovesTheTotalByTheChange) {
  ScalarGrid grid = gameGrid();
  // Cell and total start out different, so the result shows a change being applied: 1.0 + (0.2 -
  // 0.5) = 0.7.
  grid.value[7][8] = 0.5f;
  grid.total = 1.0f;
  grid.setAt(7.5f, 8.5f, 0.2f);
  EXPECT_FLOAT_EQ(grid.value[7][8], 0.2f);
  EXPECT_FLOAT_EQ(grid.total, 0.7f);  // lowered by 0.3

  grid.setAt(7.0f, 8.0f, -0.4f);
  EXPECT_NEAR(grid.total, 0.1f, 1e-6);
}

TEST(ScalarGrid, ValueAtReadsTheCellWithoutInterpolating) {
  ScalarGrid grid = gameGrid();
  grid.value[12][7] = 1.0f;
  EXPECT_EQ(grid.valueAt(12.0f, 7.0f), 1.0f);
  EXPECT_EQ(grid.valueAt(12.99f, 7.99f), 1.0f);
  EXPECT_EQ(grid.valueAt(13.0f, 7.5f), 0.0f);
  EXPECT_EQ(grid.valueAt(11.99f, 7.5f), 0.0f);
}

TEST(ScalarGrid, ClearEmptiesBothArraysAndKeepsTheTotal) {
  ScalarGrid grid = gameGrid();
  grid.addAt(10, 10, 30);
  grid.addAt(0, 224.5f, -15);
  grid.previous[5][5] = 2.0f;
  const float total = grid.total;
  grid.clear();
  EXPECT_EQ(sumOf(grid.value), 0.0);
  EXPECT_EQ(sumOf(grid.previous), 0.0);
  EXPECT_EQ(grid.total, total);
  // The total is (30 - 15) / 30 = 0.5; were it zero, the check above would prove nothing.
  EXPECT_NE(total, 0.0f);
}

TEST(FloatGrid, IsOneZeroedColumnMajorBlock) {
  FloatGrid grid(4, 3);
  ASSERT_EQ(grid.size(), 12u);
  for (std::size_t n = 0; n < grid.size(); ++n) EXPECT_EQ(grid.data()[n], 0.0f);
  grid[2][1] = 5.0f;
  // Cell [2][1] sits at index 7, after two columns of three.
  EXPECT_EQ(grid.data()[2 * 3 + 1], 5.0f);  // a column's values are adjacent
  EXPECT_EQ(&grid[3][0], &grid[2][2] + 1);
}

}  // namespace
}  // namespace inkfly
