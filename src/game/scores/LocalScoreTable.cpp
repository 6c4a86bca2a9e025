#include "game/scores/LocalScoreTable.h"

#include <algorithm>
#include <filesystem>
#include <iterator>
#include <new>
#include <set>
#include <system_error>

#include "game/base/RegularFile.h"
#include "game/replay/ReplayFile.h"
#include "game/scores/ScoreFile.h"

namespace inkfly {

namespace {
namespace fs = std::filesystem;
const char* const kScoreFileName = "scores/scores.dat";
}  // namespace

LocalScoreTable::~LocalScoreTable() {
  if (saver.joinable()) saver.join();
}

std::string LocalScoreTable::title() { return "Local High Scores"; }

ScoreSet LocalScoreTable::entries() {
  ensureLoaded();
  const std::lock_guard guard(mutex);
  return table;
}

std::vector<ListingLine> LocalScoreTable::listing(int highlight) {
  ensureLoaded();
  const std::lock_guard guard(mutex);
  const auto saved = [this](const ScoreEntry& entry) { return !(unsaved && *unsaved == entry); };
  if (!pending) return tableListing(title(), table, highlight, saved);
  // The entry being saved is listed with the table as last read, and a line says so.
  ScoreSet shown = table;
  shown.insert(*pending);
  std::vector<ListingLine> lines = tableListing(title(), shown, highlight, saved);
  const int n = static_cast<int>(shown.size());
  if (rasterYShows(rowRasterY(n, n))) {
    lines.push_back({rowRasterY(n, n), kSavingNote, ListingLine::Colour::kWhite});
  }
  return lines;
}

ScoreEntry LocalScoreTable::entryToBeat() {
  ensureLoaded();
  const std::lock_guard guard(mutex);
  if (table.size() >= kCapacity) return *table.rbegin();
  return ScoreEntry{-1, "nobody", 0, 0};
}

void LocalScoreTable::insert(const ScoreEntry& entry) { offer(entry); }

bool LocalScoreTable::isSaved(const ScoreEntry& entry) {
  const std::lock_guard guard(mutex);
  return !(unsaved && *unsaved == entry);
}

std::size_t LocalScoreTable::size() {
  ensureLoaded();
  const std::lock_guard guard(mutex);
  return table.size();
}

std::optional<ScoreEntry> LocalScoreTable::entryAt(std::size_t index) {
  ensureLoaded();
  const std::lock_guard guard(mutex);
  if (index >= table.size()) return std::nullopt;
  return *std::next(table.begin(), static_cast<std::ptrdiff_t>(index));
}

void LocalScoreTable::offerInBackground(const ScoreEntry& entry,
                                        std::function<bool()> beforeSave) {
  if (saver.joinable()) saver.join();
  // Read here, so that the frames list the table while the offer reads it again; a
  // file that cannot be read is said once, by the offer.
  bool readAlready;
  {
    const std::lock_guard guard(mutex);
    readAlready = loaded;
  }
  if (!readAlready) load();
  {
    const std::lock_guard guard(mutex);
    pending = entry;
  }
  auto save = [this, entry, beforeSave = std::move(beforeSave)] {
    Offer result = Offer::kNotSaved;
    try {
      result = offer(entry, beforeSave);
    } catch (const std::exception& failure) {
      // Out of memory, most likely, while the table was read or encoded: the file on
      // disk is untouched (it is only ever replaced whole), and the result is listed
      // as not saved, as any result that could not be saved is.
      const bool noMemory = dynamic_cast<const std::bad_alloc*>(&failure) != nullptr;
      try {
        keepUnsaved(entry, noMemory ? "not enough memory" : failure.what());
      } catch (const std::exception&) {
        // Not even the listing could take it: the frames show the table without it.
      }
    }
    const std::lock_guard guard(mutex);
    outcome = result;
    pending.reset();
  };
  try {
    saver = std::thread(save);
  } catch (const std::system_error&) {
    save();  // no thread to be had: the save runs here, and the frame waits for it
  }
}

bool LocalScoreTable::offerSettled() {
  const std::lock_guard guard(mutex);
  return !pending;
}

LocalScoreTable::Offer LocalScoreTable::waitForOffer() {
  if (saver.joinable()) saver.join();
  const std::lock_guard guard(mutex);
  return outcome;
}

LocalScoreTable::Offer LocalScoreTable::offer(const ScoreEntry& entry,
                                              const std::function<bool()>& beforeSave) {
  const ScoreFileLock lock(scoreLockPath(kScoreFileName));
  // Read again under the lock: another game may have saved since this one loaded. The
  // table is read even when the lock could not be taken, to tell whether the entry
  // ranks at all (a result that does not rank needs no save, and no message).
  const std::string unreadable = load();
  // A table larger than the game reads cannot be saved without losing the part that
  // was not read, whether or not the entry ranks among the part that was.
  if (!wholeFile) return keepUnsaved(entry, unreadable + "; the table is left as it is");
  std::optional<ScoreEntry> pushedOut;
  if (table.size() >= kCapacity) {
    auto worst = std::prev(table.end());
    if (worst->score >= entry.score) return Offer::kNotRanked;
    pushedOut = *worst;
  }
  if (!unreadable.empty()) return keepUnsaved(entry, unreadable);
  if (!lock.held()) return keepUnsaved(entry, lock.error());
  {
    const std::lock_guard guard(mutex);
    if (pushedOut) table.erase(*pushedOut);
    // An entry alike in score, time and name already holds the place: the table keeps one.
    if (!table.insert(entry).second) {
      if (pushedOut) table.insert(*pushedOut);
      return Offer::kNotRanked;
    }
  }
  const auto restore = [&] {
    const std::lock_guard guard(mutex);
    table.erase(entry);
    if (pushedOut) table.insert(*pushedOut);
  };
  if (beforeSave && !beforeSave()) {
    restore();
    return keepUnsaved(entry, {});  // beforeSave has said why
  }
  const SaveOutcome saved = writeScoreFile(kScoreFileName, encodeScoreFile(table), beforeRename);
  if (!saved) {
    restore();
    return keepUnsaved(entry, saved.error);
  }
  // The worst entry's recording goes with it, unless an entry that stays (or the new
  // one) has the same seed and so the same file: a damaged table can repeat a seed, and
  // the file would then belong to a game that is still listed.
  if (pushedOut && !sharesSeed(*pushedOut)) removeReplayFile(pushedOut->replayPath());
  removeOrphansOf(table);
  return Offer::kSaved;
}

void LocalScoreTable::removeOrphanReplays() {
  // A first look without the lock: when no file is an orphan (the usual start), nothing
  // is locked, and no lock file is made in a directory that had none.
  const ScoreFileRead glance = readScoreFile(kScoreFileName);
  if (!glance.problem.empty()) return;  // not read whole: which files are orphans is unknown
  if (orphansOf(parseScoreFile(glance.bytes.data(), glance.bytes.size())).empty()) return;
  const ScoreFileLock lock(scoreLockPath(kScoreFileName));
  if (!lock.held()) return;
  const ScoreFileRead read = readScoreFile(kScoreFileName);
  if (!read.problem.empty()) return;
  removeOrphansOf(parseScoreFile(read.bytes.data(), read.bytes.size()));
}

void LocalScoreTable::removeOrphansOf(const ScoreSet& saved) const {
  // Removed only if no game holds it, and only while it is still this file.
  for (const std::string& path : orphansOf(saved)) removeReplayFile(path);
}

std::vector<std::string> LocalScoreTable::orphansOf(const ScoreSet& saved) {
  std::set<std::uint32_t> named;
  for (const ScoreEntry& entry : saved) named.insert(entry.seed);
  std::vector<std::string> orphans;
  std::error_code error;
  fs::directory_iterator file(fs::path(kScoreFileName).parent_path(), error);
  for (; !error && file != fs::directory_iterator(); file.increment(error)) {
    // Only names the game gives its replays: "replay-", the seed in decimal, ".dat".
    const std::string name = file->path().filename().string();
    constexpr std::size_t kPrefix = 7, kSuffix = 4;  // "replay-", ".dat"
    if (name.size() <= kPrefix + kSuffix || name.size() > kPrefix + 10 + kSuffix) continue;
    const std::string digits = name.substr(kPrefix, name.size() - kPrefix - kSuffix);
    if (!std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      continue;
    }
    const unsigned long long seed = std::stoull(digits);
    if (seed > 0xffffffffull) continue;
    const std::string path = replayFileName(static_cast<std::uint32_t>(seed));
    if (fs::path(path).filename() != name || named.count(static_cast<std::uint32_t>(seed))) {
      continue;
    }
    orphans.push_back(path);
  }
  return orphans;
}

// The entry is listed in this object only, marked as not saved; the table as it is on
// disk is listed around it, the entry it would have pushed out included.
LocalScoreTable::Offer LocalScoreTable::keepUnsaved(const ScoreEntry& entry,
                                                    const std::string& reason) {
  if (!reason.empty()) reportFileFailure("save", kScoreFileName, reason);
  const std::lock_guard guard(mutex);
  table.insert(entry);
  unsaved = entry;
  return Offer::kNotSaved;
}

bool LocalScoreTable::sharesSeed(const ScoreEntry& leaving) const {
  for (const ScoreEntry& staying : table) {
    if (staying.seed == leaving.seed) return true;
  }
  return false;
}

std::string LocalScoreTable::load() {
  const ScoreFileRead read = readScoreFile(kScoreFileName);
  ScoreSet parsed = parseScoreFile(read.bytes.data(), read.bytes.size(), read.whole);
  const std::lock_guard guard(mutex);
  table = std::move(parsed);
  wholeFile = read.whole;
  loaded = true;
  return read.problem;
}

void LocalScoreTable::ensureLoaded() {
  {
    const std::lock_guard guard(mutex);
    if (loaded) return;
  }
  const std::string problem = load();
  if (!problem.empty()) reportFileFailure("read", kScoreFileName, problem);
}

}  // namespace inkfly
