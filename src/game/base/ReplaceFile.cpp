#include "game/base/ReplaceFile.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <optional>

#include "game/base/RegularFile.h"

namespace inkfly {

namespace {

namespace fs = std::filesystem;

// Links followed before a chain is taken for a loop (the kernel's own limit).
constexpr int kMaxLinkHops = 40;

// The file that a save of `path` replaces: `path` itself or, when it is a symbolic
// link, the file at the end of its chain of links, so that the link stays a link and
// the file it leads to is replaced in its own directory. A dangling link leads to the
// file it names, which the save then creates. Null for a loop of links.
std::optional<fs::path> followLinks(const fs::path& path) {
  fs::path at = path;
  for (int hop = 0; hop < kMaxLinkHops; ++hop) {
    std::error_code error;
    if (!fs::is_symlink(fs::symlink_status(at, error))) return at;
    const fs::path target = fs::read_symlink(at, error);
    if (error) return at;
    at = target.is_absolute() ? target : at.parent_path() / target;
  }
  return std::nullopt;
}

// Removes the temporary files that saves of processes no longer running left beside
// `target` (a process killed between writing one and renaming it over the file). The
// process id in a name tells whose it is: the files of running processes, and names that
// are not the game's, are left alone. A process id taken over since by another program
// keeps its file until that program ends; nothing worse.
void removeStaleTemporaries(const fs::path& target) {
  const std::string prefix = target.filename().string() + ".tmp-";
  const fs::path directory = target.has_parent_path() ? target.parent_path() : fs::path(".");
  std::error_code error;
  fs::directory_iterator entry(directory, error);
  for (; !error && entry != fs::directory_iterator(); entry.increment(error)) {
    const std::string name = entry->path().filename().string();
    if (name.size() <= prefix.size() || name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string digits = name.substr(prefix.size());
    if (digits.size() > 9 ||
        !std::all_of(digits.begin(), digits.end(), [](char c) { return c >= '0' && c <= '9'; })) {
      continue;
    }
    const pid_t pid = static_cast<pid_t>(std::stol(digits));
    if (pid <= 0 || pid == ::getpid()) continue;
    if (::kill(pid, 0) == 0 || errno != ESRCH) continue;  // running, or not ours to ask
    struct stat status {};
    if (::lstat(entry->path().c_str(), &status) == 0 && S_ISREG(status.st_mode)) {
      ::unlink(entry->path().c_str());
    }
  }
}

SaveOutcome failure(int errorNumber) { return SaveOutcome{std::strerror(errorNumber)}; }

bool writeAll(int fd, const std::uint8_t* data, std::size_t size) {
  while (size > 0) {
    ssize_t written = ::write(fd, data, size);
    if (written < 0 && errno == EINTR) continue;
    if (written == 0) errno = EIO;  // nothing written and no reason given: never success
    if (written <= 0) return false;
    data += written;
    size -= static_cast<std::size_t>(written);
  }
  return true;
}

}  // namespace

std::string replacedFileTarget(const std::string& path) {
  const std::optional<fs::path> target = followLinks(path);
  return target ? target->string() : std::string();
}

SaveOutcome replaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                        const std::function<void()>& beforeRename) {
  const std::optional<fs::path> target = followLinks(path);
  if (!target) return failure(ELOOP);
  removeStaleTemporaries(*target);
  // The temporary file lies in the target's directory, so the rename cannot cross file
  // systems and replaces the old file in one step. The process id keeps two processes
  // saving at once from writing into the same temporary file. It is never a link or a
  // FIFO: O_NOFOLLOW refuses a link, and the check below anything else.
  const std::string temporary = target->string() + ".tmp-" + std::to_string(::getpid());
  const int fd = ::open(temporary.c_str(),
                        O_WRONLY | O_CREAT | O_TRUNC | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC, 0666);
  if (fd < 0) return failure(errno);  // no such directory, or not writable: nothing written
  struct stat status {};
  if (::fstat(fd, &status) != 0 || !S_ISREG(status.st_mode)) {
    ::close(fd);
    return SaveOutcome{temporary + " is not a regular file"};
  }
  // A file shared through its permissions (group-writable, say) stays shared.
  struct stat old {};
  if (::stat(target->c_str(), &old) == 0 && S_ISREG(old.st_mode)) {
    ::fchmod(fd, old.st_mode & 07777);
  }
  int written = writeAll(fd, bytes.data(), bytes.size()) && ::fsync(fd) == 0 ? 0 : errno;
  if (::close(fd) != 0 && written == 0) written = errno;
  if (written != 0) {
    ::unlink(temporary.c_str());
    return failure(written);
  }
  if (beforeRename) beforeRename();
  if (std::rename(temporary.c_str(), target->c_str()) != 0) {
    const int renameError = errno;
    ::unlink(temporary.c_str());
    return failure(renameError);
  }
  // A directory that cannot be synced is not reported: the new file is in place either
  // way.
  syncParentDirectory(target->string());
  return {};
}

}  // namespace inkfly
