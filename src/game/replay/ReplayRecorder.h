#pragma once

#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>

#include "game/base/Controller.h"

namespace inkfly {

class RegularFile;

// Sits between a live one-player game and the player's real controller: each step it
// polls the real controller, hands its steering on unchanged and appends it to the
// replay file (layout in game/replay/ReplayFile.h). If the file cannot be opened (no
// "scores" directory, say) it still passes the steering through and counts steps,
// silently writing nothing; sync() then says why there is no file.
//
// While it records, the recorder holds an exclusive lock (flock) on its file: the score
// table never removes a replay that a running game is recording, in this process or
// in another.
class ReplayRecorder : public Controller {
 public:
  // Creates (or truncates) `name` and writes the header with a step count of 0. Only a
  // regular file is written: anything else under the name (a FIFO, a directory) is
  // left alone and nothing is recorded, as when the file cannot be opened.
  ReplayRecorder(std::uint32_t seed, const std::string& name, std::unique_ptr<Controller> inner);

  // A live game's recorder. Its seed is the first from `clockSeconds` on whose replay
  // file does not exist yet (chooseLiveSeed), and the file is created exclusively, so
  // that two games starting in the same second, in two processes, never take the same
  // one. When no file can be created at all, the seed is the one chooseLiveSeed gives
  // and nothing is recorded.
  static std::unique_ptr<ReplayRecorder> claim(std::uint32_t clockSeconds,
                                               std::unique_ptr<Controller> inner);

  // Writes the step count into the header, closes the file (which releases its lock),
  // then deletes the inner controller. A game that ends without this leaves the count
  // of its last sync(), or 0, in the file.
  ~ReplayRecorder() override;

  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  Steering velocity() override;
  void poll() override;

  // Makes the file on disk hold every record so far with their count in the header,
  // flushed and synced (the directory too); the recording then goes on after them. The
  // game calls it before the table that will point at this replay is saved, so that a
  // game killed from then on still leaves a replay that plays back to its entry's
  // score. Returns false, with a message naming the file and the reason on standard
  // error, when the file does not hold every record (it could not be opened, or a
  // write failed) or cannot be synced. The same as completeSync(prepareSync()).
  bool sync();

  // sync() in two halves, so that the slow one need not hold up the game's frames.
  // prepareSync(), on the game's thread, hands every record so far to the system and
  // notes their count; completeSync() then, on any thread, puts them on the disk, then
  // the count in the header, then the directory, while the recording goes on after
  // them. The recorder must outlive completeSync().
  struct SyncPoint {
    int fd = -1;               // the file's descriptor (-1: none)
    std::int32_t records = 0;  // the records the header is to count
    std::string name;
    std::string error;         // why the file cannot hold them; empty when it can
  };
  SyncPoint prepareSync();
  static bool completeSync(const SyncPoint& point);

  // The steps polled so far, whether or not a file is being written.
  std::int32_t tickCount() const { return tickCount_; }
  std::uint32_t seed() const { return seed_; }
  const std::string& name() const { return name_; }

 private:
  ReplayRecorder(std::uint32_t seed, std::string name, std::unique_ptr<Controller> inner,
                 RegularFile file);
  void start(RegularFile file);
  bool writeCount();
  void noteError(int errorNumber);

  std::unique_ptr<Controller> inner_;
  std::int32_t tickCount_ = 0;
  std::uint32_t seed_ = 0;
  std::string name_;
  std::FILE* file_ = nullptr;  // owned; null when the file could not be opened
  std::string error_;          // why there is no file, or the first write that failed
  Steering current_;
};

}  // namespace inkfly
