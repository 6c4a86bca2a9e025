#pragma once

#include <functional>
#include <string>

#include "highscores/ScoreTable.h"

namespace inkfly {

// The ten best results of this computer, kept in "scores/scores.dat" (layout in
// highscores/ScoreFile.h). Created empty; the file is read at the first use. Every
// insertion that changes the table writes it back whole.
class LocalScoreTable : public ScoreTable {
 public:
  // More than this many entries come only from a file written elsewhere; such a table
  // is kept whole, each insertion pushing out just its worst entry.
  static constexpr std::size_t kCapacity = 10;

  std::string title() override;
  ScoreSet entries() override;
  // The worst entry of a full table, else {-1, "nobody", 0, 0}, which every result of
  // 0 points or more ranks before.
  ScoreEntry entryToBeat() override;
  // Below capacity the entry is added. A full table takes only a score strictly above
  // its worst entry's, which then leaves the table and has its replay file deleted.
  void insert(const ScoreEntry& entry) override;

  // Runs between writing the new table to its temporary file and renaming it over the
  // old one. Tests use it to stand for the game dying at the worst moment.
  void setBeforeRenameHook(std::function<void()> hook) { beforeRename = std::move(hook); }

 private:
  void load();
  void save();

  bool loaded = false;
  ScoreSet table;
  std::function<void()> beforeRename;
};

}  // namespace inkfly
