#include "game/replay/ReplayRecorder.h"

#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <utility>

#include "game/base/LittleEndian.h"
#include "game/base/RegularFile.h"
#include "game/replay/ReplayFile.h"

namespace inkfly {

namespace {

// The step count sits right after the seed; the records follow the 8-byte header.
constexpr long kTickCountOffset = 4;
constexpr long kHeaderBytes = 8;
constexpr long kRecordBytes = 8;

// Names a live game tries before it records nothing. Each try that fails with the name
// taken moves on to the next free one, so only games racing for the very same names
// use more than one.
constexpr int kClaimAttempts = 64;

}  // namespace

ReplayRecorder::ReplayRecorder(std::uint32_t seed, const std::string& name,
                               std::unique_ptr<Controller> inner)
    : ReplayRecorder(seed, name, std::move(inner), RegularFile::openForWriting(name)) {}

ReplayRecorder::ReplayRecorder(std::uint32_t seed, std::string name,
                               std::unique_ptr<Controller> inner, RegularFile file)
    : inner_(std::move(inner)), seed_(seed), name_(std::move(name)) {
  start(std::move(file));
}

std::unique_ptr<ReplayRecorder> ReplayRecorder::claim(std::uint32_t clockSeconds,
                                                      std::unique_ptr<Controller> inner) {
  std::uint32_t seed = chooseLiveSeed(clockSeconds);
  RegularFile file;
  for (int attempt = 0; attempt < kClaimAttempts; ++attempt) {
    file = RegularFile::openForWriting(replayFileName(seed), /*exclusive=*/true);
    if (file.isOpen()) {
      // Between the creation and the lock, the score table of another game may have
      // taken the new file for the replay of an entry it pushes out, and removed it;
      // the name is then free again and is claimed once more.
      if (file.tryLockExclusive() && file.isNamedBy(replayFileName(seed))) break;
      file = RegularFile();
      seed = chooseLiveSeed(seed);
      continue;
    }
    // No directory, no permission: nothing will be recorded under any name.
    if (file.errorNumber() != EEXIST) break;
    seed = chooseLiveSeed(seed + 1);
  }
  return std::unique_ptr<ReplayRecorder>(
      new ReplayRecorder(seed, replayFileName(seed), std::move(inner), std::move(file)));
}

void ReplayRecorder::start(RegularFile file) {
  if (!file.isOpen()) {
    error_ = file.error();
    return;
  }
  if (!file.tryLockExclusive()) {
    error_ = "another game is recording it";
    return;
  }
  // Truncated only once it is locked, so a file that another game records is never cut.
  if (::ftruncate(file.fd(), 0) != 0) {
    error_ = std::strerror(errno);
    return;
  }
  const int fd = file.release();
  file_ = ::fdopen(fd, "wb");
  if (file_ == nullptr) {
    error_ = std::strerror(errno);
    ::close(fd);
    return;
  }
  std::uint8_t header[kHeaderBytes];
  encodeUint32(seed_, header);
  encodeUint32(0, header + kTickCountOffset);  // patched with the real count later
  if (std::fwrite(header, 1, sizeof header, file_) != sizeof header) noteError(errno);
}

ReplayRecorder::~ReplayRecorder() {
  if (file_ == nullptr) return;
  // Errors here go unnoticed: the game is over, and what sync() made safe stays so.
  if (std::fseek(file_, kTickCountOffset, SEEK_SET) == 0) writeCount();
  std::fclose(file_);
}

Steering ReplayRecorder::velocity() { return current_; }

void ReplayRecorder::poll() {
  inner_->poll();
  current_ = inner_->velocity();
  ++tickCount_;
  if (file_ == nullptr) return;
  std::uint8_t record[kRecordBytes];
  encodeFloat(current_.x, record);
  encodeFloat(current_.y, record + 4);
  if (std::fwrite(record, 1, sizeof record, file_) != sizeof record) noteError(errno);
}

bool ReplayRecorder::sync() { return completeSync(prepareSync()); }

ReplayRecorder::SyncPoint ReplayRecorder::prepareSync() {
  SyncPoint point;
  point.name = name_;
  point.records = tickCount_;
  if (file_ != nullptr && error_.empty()) {
    const long end = kHeaderBytes + kRecordBytes * static_cast<long>(tickCount_);
    if (std::fflush(file_) != 0) {
      noteError(errno);
    } else if (std::ftell(file_) != end) {
      noteError(0);  // a write that failed earlier lost records without a word
    }
  }
  if (file_ == nullptr || !error_.empty()) {
    point.error = error_;
    return point;
  }
  point.fd = ::fileno(file_);
  return point;
}

bool ReplayRecorder::completeSync(const SyncPoint& point) {
  // The records reach the disk before the count that covers them, so that no moment
  // leaves a header promising records the disk does not hold. The count is written in
  // place (pwrite), leaving the recording's own position at the end of the file.
  int failed = 0;
  if (point.fd < 0) {
    reportFileFailure("save", point.name, point.error);
    return false;
  }
  std::uint8_t count[4];
  encodeUint32(static_cast<std::uint32_t>(point.records), count);
  if (::fsync(point.fd) != 0) {
    failed = errno;
  } else if (::pwrite(point.fd, count, sizeof count, kTickCountOffset) !=
             static_cast<ssize_t>(sizeof count)) {
    failed = errno != 0 ? errno : EIO;
  } else if (::fsync(point.fd) != 0) {
    failed = errno;
  }
  if (failed != 0) {
    reportFileFailure("save", point.name, std::strerror(failed));
    return false;
  }
  // The file was created when the game began; its name must outlast a power cut too.
  // Like the table's, a directory that cannot be synced is not a failure.
  syncParentDirectory(point.name);
  return true;
}

bool ReplayRecorder::writeCount() {
  std::uint8_t count[4];
  encodeUint32(static_cast<std::uint32_t>(tickCount_), count);
  if (std::fwrite(count, 1, sizeof count, file_) == sizeof count) return true;
  noteError(errno);
  return false;
}

// Keeps the first failure: it is the one that cost records.
void ReplayRecorder::noteError(int errorNumber) {
  if (error_.empty())
    error_ = errorNumber != 0 ? std::strerror(errorNumber) : "records are missing";
}

}  // namespace inkfly
