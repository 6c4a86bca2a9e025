// Feeds arbitrary bytes to the score file reader as if they were scores/scores.dat.
// Beyond not crashing (ASan, UBSan), the reader must keep to its rules: no entry
// holds more name bytes than the file had, and whatever it read saves and loads
// back as the same table.

#include <cstddef>
#include <cstdint>
#include <cstdlib>

#include "highscores/ScoreFile.h"
#include "highscores/ScoreTable.h"

using namespace inkfly;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ScoreSet table = parseScoreFile(data, size);

  std::size_t nameBytes = 0;
  for (const ScoreEntry& entry : table) nameBytes += entry.name.size();
  if (nameBytes > size) std::abort();

  std::vector<std::uint8_t> saved = encodeScoreFile(table);
  if (parseScoreFile(saved.data(), saved.size()) != table) std::abort();

  // Every entry must also be listable, whatever its date.
  for (const ScoreEntry& entry : table) (void)scoreRowText(entry);
  return 0;
}
