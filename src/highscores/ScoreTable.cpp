#include "highscores/ScoreTable.h"

#include <GL/gl.h>

#include <ctime>
#include <iomanip>
#include <sstream>

#include "render/BitmapText.h"

namespace inkfly {

void ScoreTable::draw(int highlight) {
  ScoreSet rows = entries();
  // Title and rows step 8 units apart around y = 112, so the block stays centred
  // however many rows there are.
  int n = static_cast<int>(rows.size());
  glColor3f(1.0f, 1.0f, 1.0f);
  glRasterPos2f(65.0f, static_cast<float>(112 + 4 * n));
  drawBitmapText(title());
  int i = 0;
  for (const ScoreEntry& entry : rows) {
    // The raster colour is latched by glRasterPos, so the colour comes first.
    if (i == highlight) {
      glColor3f(1.0f, 1.0f, 0.0f);
    } else {
      glColor3f(1.0f, 1.0f, 1.0f);
    }
    glRasterPos2f(65.0f, static_cast<float>(104 + 4 * n - 8 * i));
    drawBitmapText(scoreRowText(entry));
    ++i;
  }
}

std::string scoreRowText(const ScoreEntry& entry) {
  std::ostringstream row;
  row << std::left << std::setw(24) << entry.name << ' ' << std::right << std::setw(10)
      << entry.score << "     " << std::left << std::setw(30) << dateText(entry.time);
  return row.str();
}

std::string dateText(std::int32_t time) {
  std::time_t clock = time;
  // ctime fails only for years it cannot write in four digits, which no 32-bit time
  // reaches; an empty date keeps the row drawable all the same.
  const char* text = std::ctime(&clock);
  if (!text) return {};
  std::string date(text);
  if (!date.empty() && date.back() == '\n') date.pop_back();
  return date;
}

}  // namespace inkfly
