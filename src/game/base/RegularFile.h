#pragma once

// The game's own files (the score table, its lock, the replays) live in scores/, where
// anything may lie under their names: a FIFO, whose open() would wait forever for a
// writer, a device, a socket, a directory. The game opens them only through
// RegularFile: without blocking, then checked with fstat to be a regular file, so that
// nothing there can hang it or be read or written as if it were data.

#include <sys/types.h>

#include <cerrno>
#include <string>

namespace inkfly {

// An open descriptor of a regular file, closed with the object; or, when opening failed
// or was refused, the reason.
class RegularFile {
 public:
  RegularFile() = default;
  ~RegularFile();
  RegularFile(RegularFile&& other) noexcept;
  RegularFile& operator=(RegularFile&& other) noexcept;
  RegularFile(const RegularFile&) = delete;
  RegularFile& operator=(const RegularFile&) = delete;

  // Opens `path` for reading.
  static RegularFile openForReading(const std::string& path);
  // Opens `path` for writing, creating it (mode 0666 less the umask) if it does not
  // exist, and never truncating it. With `exclusive`, only a file this call creates is
  // opened: a name that is taken already, by anything at all (a dangling link too),
  // fails with EEXIST.
  static RegularFile openForWriting(const std::string& path, bool exclusive = false);
  // Opens `path` for reading without following a link at it: a link is refused.
  static RegularFile openWithoutFollowing(const std::string& path);

  bool isOpen() const { return fd_ >= 0; }
  int fd() const { return fd_; }
  // Hands the descriptor over to the caller (to fdopen, say); the object is then closed.
  int release();

  // Nothing exists under the name: the one failure that is no problem for the game's
  // files (no table yet, a replay already gone).
  bool missing() const { return errorNumber_ == ENOENT; }
  // The errno of the failure; kNotRegular when something other than a regular file is
  // there; 0 while open.
  int errorNumber() const { return errorNumber_; }
  // Why the file is not open, as the game's messages give it ("Permission denied",
  // "not a regular file"); empty while open.
  std::string error() const;
  // The file's size in bytes when it was opened.
  off_t size() const { return size_; }

  // Takes an exclusive lock (flock) on the open file without waiting; false when
  // another open of the file, in this process or another, holds a lock on it. The lock
  // goes with the descriptor's last close.
  bool tryLockExclusive();
  // Whether `path` still names this open file (it was not removed or replaced since).
  bool isNamedBy(const std::string& path) const;

  static constexpr int kNotRegular = -1;

 private:
  static RegularFile open(const std::string& path, int flags);

  int fd_ = -1;
  int errorNumber_ = 0;
  off_t size_ = 0;
};

// "Couldn't <action> <path>: <reason>" on standard error, one line, in the form of the
// game's other messages ("Couldn't load media/x.png: ...").
void reportFileFailure(const std::string& action, const std::string& path,
                       const std::string& reason);

// Flushes the directory holding `path` to disk, so that a file created or renamed in it
// survives a power cut. Returns false when the directory could not be synced.
bool syncParentDirectory(const std::string& path);

}  // namespace inkfly
