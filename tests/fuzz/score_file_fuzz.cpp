// Feeds arbitrary bytes to the score file reader as if they were scores/scores.dat.
// Beyond not crashing (ASan, UBSan), the reader must keep to its rules: no entry
// holds more name bytes than the file had, and whatever it read saves and loads
// back as the same table.
//
// The same bytes then lie in a real scores/ directory and a game offers a result to
// that table, as at game over: under the lock, reading the file again, by the table's
// rule, saving. What is saved must be exactly what the rule makes of what was read.

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <iterator>
#include <string>

#include "game/scores/LocalScoreTable.h"
#include "game/scores/ScoreFile.h"
#include "game/scores/ScoreTable.h"

using namespace inkfly;

namespace {

namespace fs = std::filesystem;

fs::path& scratchDirectory() {
  static fs::path directory;
  return directory;
}

void removeScratchDirectory() {
  std::error_code ignored;
  fs::current_path("/", ignored);
  fs::remove_all(scratchDirectory(), ignored);
}

// A scores/ directory of the fuzzer's own, in memory where the system has a tmpfs (the
// saves are synced to disk each time), removed when the fuzzer exits.
void enterScratchDirectory() {
  if (!scratchDirectory().empty()) return;
  const fs::path base = fs::exists("/dev/shm") ? fs::path("/dev/shm") : fs::temp_directory_path();
  std::string pattern = (base / "inkfly-fuzz-XXXXXX").string();
  if (::mkdtemp(pattern.data()) == nullptr) std::abort();
  scratchDirectory() = pattern;
  std::atexit(removeScratchDirectory);
  fs::current_path(pattern);
  fs::create_directory("scores");
}

// What the table's rule makes of `table` when `entry` is offered.
ScoreSet offered(ScoreSet table, const ScoreEntry& entry) {
  if (table.size() >= LocalScoreTable::kCapacity) {
    const auto worst = std::prev(table.end());
    if (worst->score >= entry.score) return table;
    const ScoreEntry leaving = *worst;
    table.erase(worst);
    if (!table.insert(entry).second) table.insert(leaving);
    return table;
  }
  table.insert(entry);
  return table;
}

void offerToTheFile(const std::uint8_t* data, std::size_t size, const ScoreSet& read) {
  enterScratchDirectory();
  std::FILE* file = std::fopen("scores/scores.dat", "wb");
  if (file == nullptr || std::fwrite(data, 1, size, file) != size) std::abort();
  std::fclose(file);
  // A result in the middle of the scores, so that some tables take it and some do not.
  const ScoreEntry entry{size >= 4 ? static_cast<std::int32_t>(data[size - 1]) : 50, "fuzz",
                         1800000000, 4000000000u};
  const LocalScoreTable::Offer outcome = LocalScoreTable().offer(entry);
  if (outcome == LocalScoreTable::Offer::kNotSaved) std::abort();  // a regular file, writable
  const ScoreFileRead saved = readScoreFile("scores/scores.dat");
  const ScoreSet now = parseScoreFile(saved.bytes.data(), saved.bytes.size());
  if (now != offered(read, entry)) std::abort();
  // Saved exactly when the table changed, and then with the entry itself in it.
  if ((outcome == LocalScoreTable::Offer::kSaved) != (now != read)) std::abort();
  const auto in = now.find(entry);
  if (outcome == LocalScoreTable::Offer::kSaved && (in == now.end() || !(*in == entry))) {
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  ScoreSet table = parseScoreFile(data, size);

  std::size_t nameBytes = 0;
  for (const ScoreEntry& entry : table) nameBytes += entry.name.size();
  if (nameBytes > size) std::abort();

  std::vector<std::uint8_t> saved = encodeScoreFile(table);
  if (parseScoreFile(saved.data(), saved.size()) != table) std::abort();

  // Every entry must also be listable, whatever its date.
  for (const ScoreEntry& entry : table) (void)scoreRowText(entry);

  // The reader stops at kMaxScoreFileBytes; the fuzzer's inputs are far smaller.
  if (size <= kMaxScoreFileBytes) offerToTheFile(data, size, table);
  return 0;
}
