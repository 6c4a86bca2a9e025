#pragma once

// Runs a piece of a test in a child process: for what must not happen to the test
// process itself (a changed user, a file size limit, a kill), and for games running
// at the same time as each other.

#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <functional>

namespace inkfly::test {

// Runs `act` in a child process whose standard error goes to `errorFile` (in the
// current directory), and returns the child's exit status (act's result), or 128 plus
// the signal that ended it. With `withoutWriteAccess`, "scores/" is made read-only for
// the child first; when the tests run as root, to whom no permission is ever refused,
// the child runs as the user nobody.
inline int runInChild(const std::function<int()>& act, const char* errorFile = "child.err",
                      bool withoutWriteAccess = false) {
  std::fflush(nullptr);  // nothing buffered is written twice
  const pid_t child = ::fork();
  if (child == 0) {
    if (!std::freopen(errorFile, "w", stderr)) ::_exit(100);
    if (withoutWriteAccess) {
      namespace fs = std::filesystem;
      fs::permissions(".", fs::perms(0755));
      fs::permissions("scores", fs::perms(0555));
      constexpr uid_t kNobody = 65534;
      if (::geteuid() == 0 && (::setgid(kNobody) != 0 || ::setuid(kNobody) != 0)) ::_exit(101);
    }
    const int status = act();
    std::fflush(nullptr);
    ::_exit(status);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
}

}  // namespace inkfly::test
