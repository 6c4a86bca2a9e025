#pragma once

#include <sys/types.h>

#include <filesystem>

namespace inkfly::test {

// A fresh temporary directory, removed with everything in it on destruction, by the
// process that made it only (a death test's child exits through the same
// destructors and must not remove its parent's directory).
class TempDir {
 public:
  TempDir();
  ~TempDir();
  TempDir(const TempDir&) = delete;
  TempDir& operator=(const TempDir&) = delete;
  const std::filesystem::path& path() const { return path_; }

 private:
  std::filesystem::path path_;
  pid_t owner_;
};

}  // namespace inkfly::test
