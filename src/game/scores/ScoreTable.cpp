#include "game/scores/ScoreTable.h"

#include <ctime>
#include <iomanip>
#include <sstream>

namespace inkfly {

std::vector<ListingLine> ScoreTable::listing(int highlight) {
  const auto saved = [this](const ScoreEntry& entry) { return isSaved(entry); };
  return tableListing(title(), entries(), highlight, saved);
}

bool ScoreTable::isSaved(const ScoreEntry&) { return true; }

std::vector<ListingLine> tableListing(const std::string& title, const ScoreSet& rows, int highlight,
                                      const std::function<bool(const ScoreEntry&)>& isSaved) {
  using Colour = ListingLine::Colour;
  std::vector<ListingLine> lines;
  const int n = static_cast<int>(rows.size());
  if (rasterYShows(titleRasterY(n))) lines.push_back({titleRasterY(n), title, Colour::kWhite});
  // Rows above the screen come first; the loop ends at the first row below it (and so
  // the note, lower still, is listed only when every row was seen).
  bool anyUnsaved = false;
  int i = 0;
  for (const ScoreEntry& entry : rows) {
    const int y = rowRasterY(n, i);
    if (y < 0) break;
    const bool saved = isSaved(entry);
    anyUnsaved = anyUnsaved || !saved;
    if (rasterYShows(y)) {
      const Colour colour = i == highlight ? Colour::kYellow
                            : saved        ? Colour::kWhite
                                           : Colour::kRed;
      lines.push_back({y, scoreRowText(entry), colour});
    }
    ++i;
  }
  if (anyUnsaved && rasterYShows(rowRasterY(n, n))) {
    lines.push_back({rowRasterY(n, n), kNotSavedNote, Colour::kRed});
  }
  return lines;
}

std::string scoreRowText(const ScoreEntry& entry) {
  // A name longer than its column is cut to it, ending in "~" to show that it goes on:
  // the score and the date stay in their columns, and a row costs the same to build and
  // to draw whatever the name (a table written elsewhere may hold names of any length).
  // The stored name is left as it is.
  const std::string name = entry.name.size() <= kNameColumns
                               ? entry.name
                               : entry.name.substr(0, kNameColumns - 1) + "~";
  std::ostringstream row;
  row << std::left << std::setw(kNameColumns) << name << ' ' << std::right << std::setw(10)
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
