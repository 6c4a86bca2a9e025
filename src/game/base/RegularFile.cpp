#include "game/base/RegularFile.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <iostream>
#include <utility>

namespace inkfly {

RegularFile::~RegularFile() {
  if (fd_ >= 0) ::close(fd_);
}

RegularFile::RegularFile(RegularFile&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), errorNumber_(other.errorNumber_), size_(other.size_) {}

RegularFile& RegularFile::operator=(RegularFile&& other) noexcept {
  if (this != &other) {
    if (fd_ >= 0) ::close(fd_);
    fd_ = std::exchange(other.fd_, -1);
    errorNumber_ = other.errorNumber_;
    size_ = other.size_;
  }
  return *this;
}

RegularFile RegularFile::openForReading(const std::string& path) { return open(path, O_RDONLY); }

RegularFile RegularFile::openForWriting(const std::string& path, bool exclusive) {
  return open(path, O_WRONLY | O_CREAT | (exclusive ? O_EXCL : 0));
}

RegularFile RegularFile::openWithoutFollowing(const std::string& path) {
  return open(path, O_RDONLY | O_NOFOLLOW);
}

RegularFile RegularFile::open(const std::string& path, int flags) {
  RegularFile file;
  // O_NONBLOCK makes opening a FIFO return at once instead of waiting for its other end;
  // fstat then tells it apart. On a regular file the flag changes nothing, and it is
  // taken off again below all the same.
  const int fd = ::open(path.c_str(), flags | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) {
    // A FIFO that nobody reads refuses a non-blocking open for writing with ENXIO: it
    // is not a regular file either, and saying so is clearer than "No such device".
    file.errorNumber_ = errno == ENXIO ? kNotRegular : errno;
    return file;
  }
  struct stat status {};
  if (::fstat(fd, &status) != 0) {
    file.errorNumber_ = errno;
    ::close(fd);
    return file;
  }
  if (!S_ISREG(status.st_mode)) {
    file.errorNumber_ = kNotRegular;
    ::close(fd);
    return file;
  }
  ::fcntl(fd, F_SETFL, ::fcntl(fd, F_GETFL) & ~O_NONBLOCK);
  file.fd_ = fd;
  file.size_ = status.st_size;
  return file;
}

int RegularFile::release() { return std::exchange(fd_, -1); }

bool RegularFile::tryLockExclusive() {
  if (fd_ < 0) return false;
  while (::flock(fd_, LOCK_EX | LOCK_NB) != 0) {
    if (errno != EINTR) return false;
  }
  return true;
}

bool RegularFile::isNamedBy(const std::string& path) const {
  struct stat named {
  }, opened{};
  return fd_ >= 0 && ::stat(path.c_str(), &named) == 0 && ::fstat(fd_, &opened) == 0 &&
         named.st_dev == opened.st_dev && named.st_ino == opened.st_ino;
}

std::string RegularFile::error() const {
  if (errorNumber_ == 0) return {};
  if (errorNumber_ == kNotRegular) return "not a regular file";
  return std::strerror(errorNumber_);
}

void reportFileFailure(const std::string& action, const std::string& path,
                       const std::string& reason) {
  std::cerr << "Couldn't " << action << " " << path << ": " << reason << "\n" << std::flush;
}

bool syncParentDirectory(const std::string& path) {
  std::filesystem::path directory = std::filesystem::path(path).parent_path();
  if (directory.empty()) directory = ".";
  const int fd = ::open(directory.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return false;
  const bool synced = ::fsync(fd) == 0;
  ::close(fd);
  return synced;
}

}  // namespace inkfly
