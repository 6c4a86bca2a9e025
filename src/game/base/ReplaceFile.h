#pragma once

// Replacing a file so that no moment leaves it half-written: the score table, and the
// program's settings.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

namespace inkfly {

// Whether a save succeeded, and if not, why.
struct SaveOutcome {
  std::string error;  // empty on success
  explicit operator bool() const { return error.empty(); }
};

// Replaces the file at `path` with `bytes` so that no moment leaves a half-written
// file: writes a temporary file "<file>.tmp-<process id>" beside it, flushes it to
// disk, renames it over the file and flushes the directory. If `path` is a symbolic
// link, the file it leads to is the one replaced, in its own directory, and the link
// stays. The file's permission bits are kept. If any step fails, the old file stays as
// it was, the temporary file is removed, and the outcome says why. Temporary files that
// earlier saves of processes no longer running left beside the file (one killed between
// writing one and renaming it) are removed first. `beforeRename`, when given, runs
// between the written temporary file and the rename: tests use it to stand for the
// program dying at that moment.
SaveOutcome replaceFile(const std::string& path, const std::vector<std::uint8_t>& bytes,
                        const std::function<void()>& beforeRename = {});

// The file a save of `path` replaces: `path` itself or, when it is a symbolic link, the
// file at the end of its chain of links (a dangling link leads to the file it names).
// Empty for a loop of links.
std::string replacedFileTarget(const std::string& path);

}  // namespace inkfly
