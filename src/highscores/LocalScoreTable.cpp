#include "highscores/LocalScoreTable.h"

#include <cstdio>
#include <iterator>

#include "highscores/ScoreFile.h"

namespace inkfly {

namespace {
const char* const kScoreFileName = "scores/scores.dat";
}  // namespace

std::string LocalScoreTable::title() { return "Local High Scores"; }

ScoreSet LocalScoreTable::entries() {
  if (!loaded) load();
  return table;
}

ScoreEntry LocalScoreTable::entryToBeat() {
  if (!loaded) load();
  if (table.size() >= kCapacity) return *table.rbegin();
  return ScoreEntry{-1, "nobody", 0, 0};
}

void LocalScoreTable::insert(const ScoreEntry& entry) {
  if (!loaded) load();
  if (table.size() < kCapacity) {
    table.insert(entry);
    save();
    return;
  }
  auto worst = std::prev(table.end());
  if (worst->score >= entry.score) return;
  // The worst entry's recording goes with it, unless an entry that stays (or the new
  // one) has the same seed and so the same file: a damaged table can repeat a seed,
  // and the file would then belong to a game that is still listed.
  bool fileShared = entry.seed == worst->seed;
  for (auto it = table.begin(); it != worst; ++it) {
    if (it->seed == worst->seed) fileShared = true;
  }
  if (!fileShared) std::remove(worst->replayPath().c_str());
  table.erase(worst);
  table.insert(entry);
  save();
}

void LocalScoreTable::load() {
  loaded = true;
  std::vector<std::uint8_t> bytes = readScoreFile(kScoreFileName);
  table = parseScoreFile(bytes.data(), bytes.size());
}

void LocalScoreTable::save() {
  // Without a "scores" directory the insertion stays in this object only, silently.
  writeScoreFile(kScoreFileName, encodeScoreFile(table), beforeRename);
}

}  // namespace inkfly
