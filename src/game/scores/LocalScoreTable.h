#pragma once

#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

#include "game/scores/ScoreTable.h"

namespace inkfly {

// The ten best results of this computer, kept in "scores/scores.dat" (layout in
// game/scores/ScoreFile.h). Created empty; the file is read at the first use. Every
// insertion that changes the table writes it back whole.
//
// Several games may share the table and finish at the same moment, in different
// processes: an insertion reads the file again and saves it under an exclusive lock
// (the "scores.lock" beside the file really written, scoreLockPath), so that no game's
// result is lost to another's save. A table file that is there but cannot be read whole
// (not a regular file, no permission, larger than the game reads) is never saved over,
// so its entries are not thrown away.
class LocalScoreTable : public ScoreTable {
 public:
  LocalScoreTable() = default;
  // Waits for an offer still being saved (offerInBackground).
  ~LocalScoreTable() override;
  LocalScoreTable(const LocalScoreTable&) = delete;
  LocalScoreTable& operator=(const LocalScoreTable&) = delete;

  // More than this many entries come only from a file written elsewhere; such a table
  // is kept whole, each insertion pushing out just its worst entry.
  static constexpr std::size_t kCapacity = 10;

  std::string title() override;
  ScoreSet entries() override;
  // The same listing as every table's, without copying the entries each frame: a file
  // written elsewhere may hold hundreds of thousands of them.
  std::vector<ListingLine> listing(int highlight) override;
  // The worst entry of a full table, else {-1, "nobody", 0, 0}, which every result of
  // 0 points or more ranks before.
  ScoreEntry entryToBeat() override;
  // Offers the entry (see offer()).
  void insert(const ScoreEntry& entry) override;
  // False only for an entry that went into this table object but could not be saved.
  bool isSaved(const ScoreEntry& entry) override;

  // What became of an offered entry.
  enum class Offer {
    kSaved,      // in the table and in its file
    kNotRanked,  // the table, as read again, had no place for it
    kNotSaved,   // it ranks, but the table could not be saved; it is listed, unsaved
  };

  // The table's rule, under the lock and on the file as it is now: below capacity the
  // entry is added; a full table takes only a score strictly above its worst entry's,
  // which then leaves. `beforeSave`, when given, runs once the entry is known to go in
  // and before the table is saved; if it returns false, nothing is saved (the game
  // makes the entry's replay safe on disk there first). After a failed save the old
  // file stays as it was, the failure is reported on standard error, the pushed-out
  // entry keeps its replay, and this object lists the new entry as not saved. The
  // replay of an entry that leaves is deleted only once the new table is saved, and
  // never while another entry points at it or a game is recording it.
  Offer offer(const ScoreEntry& entry, const std::function<bool()>& beforeSave = {});

  // offer() on a thread of its own, so that the game's frames go on while the save
  // waits for the table's lock or for the disk (the lock alone may take seconds when
  // another game holds it). Until the outcome is known the listing shows the entry and,
  // under the table, kSavingNote. `beforeSave` runs on that thread. One offer at a
  // time: the game offers once, at game over.
  void offerInBackground(const ScoreEntry& entry, std::function<bool()> beforeSave = {});
  // Whether the offer begun by offerInBackground() has its outcome (true when none was
  // begun). Never waits.
  bool offerSettled();
  // Waits for that offer and returns its outcome (kNotRanked when none was begun).
  Offer waitForOffer();

  // Removes the replay files in scores/ that no entry of the table names and that no
  // running game records (a recording game holds a lock on its file): what games that
  // ended abnormally left behind. Under the table's lock, and only when the table is
  // read whole; at start-up, and after every save (which does it itself).
  void removeOrphanReplays();

  // The number of entries, and the entry at a place (best = 0), without copying them.
  std::size_t size();
  std::optional<ScoreEntry> entryAt(std::size_t index);

  // Runs between writing the new table to its temporary file and renaming it over the
  // old one. Tests use it to stand for the game dying at the worst moment.
  void setBeforeRenameHook(std::function<void()> hook) { beforeRename = std::move(hook); }

 private:
  // Reads the file into `table`; returns why a file that is there could not be read
  // (empty when it was read or is missing).
  std::string load();
  // The first use: loads, saying on standard error when the file could not be read.
  void ensureLoaded();
  Offer keepUnsaved(const ScoreEntry& entry, const std::string& reason);
  // Removes the orphans of `saved`, the table as it is on disk; the caller holds the
  // table's lock.
  void removeOrphansOf(const ScoreSet& saved) const;
  // The replay files in scores/ that no entry of `saved` names.
  static std::vector<std::string> orphansOf(const ScoreSet& saved);
  bool sharesSeed(const ScoreEntry& leaving) const;

  // The state below is read by the game's frames and written by an offer, which may run
  // on its own thread: `mutex` guards every change to it and every read from outside
  // that offer.
  std::mutex mutex;
  bool loaded = false;
  bool wholeFile = true;  // the last load read the whole file
  ScoreSet table;
  std::optional<ScoreEntry> unsaved;  // an entry that went in here but not into the file
  std::optional<ScoreEntry> pending;  // an entry being offered in the background
  Offer outcome = Offer::kNotRanked;  // of the last background offer, once settled
  std::thread saver;                  // runs the background offer
  std::function<void()> beforeRename;
};

// The line the listing puts under a table while an entry of it is being saved.
inline constexpr const char* kSavingNote = "Saving your result...";

}  // namespace inkfly
