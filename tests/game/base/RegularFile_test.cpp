// What the game's own files may find under their names, and that nothing there can
// hang the game: a FIFO would block an ordinary open() until a writer comes.

#include "game/base/RegularFile.h"

#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <functional>
#include <memory>

#include "game/replay/ScratchDirectory.h"

namespace inkfly {
namespace {

namespace fs = std::filesystem;

// Ends the test process (failing the test) if the code under test blocks: a hang is
// the fault these tests look for, and must not wait for ctest's own timeout.
class HangGuard {
 public:
  HangGuard() { ::alarm(30); }
  ~HangGuard() { ::alarm(0); }
};

TEST(RegularFile, OpensOnlyRegularFilesAndSaysWhyNot) {
  struct Case {
    const char* what;
    std::function<void()> make;  // makes "thing"; nothing for a missing name
    bool reads, writes;          // opens for reading, for writing
    const char* error;           // the reason given for reading; null when it opens
  };
  const Case cases[] = {
      {"a regular file",
       [] {
         test::writeBytes("thing", {1, 2, 3});
       },
       true, true, nullptr},
      {"nothing", [] {}, false, true, "No such file or directory"},
      {"a FIFO", [] { ASSERT_EQ(::mkfifo("thing", 0666), 0); }, false, false, "not a regular file"},
      {"a directory", [] { fs::create_directory("thing"); }, false, false, "not a regular file"},
      {"a character device", [] { fs::create_symlink("/dev/null", "thing"); }, false, false,
       "not a regular file"},
      {"a link to a regular file",
       [] {
         test::writeBytes("target", {1});
         fs::create_symlink("target", "thing");
       },
       true, true, nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    test::ScratchDirectory dir;
    c.make();
    HangGuard guard;
    const RegularFile read = RegularFile::openForReading("thing");
    EXPECT_EQ(read.isOpen(), c.reads);
    EXPECT_EQ(read.error(), c.error ? c.error : "");
    EXPECT_EQ(read.missing(), std::string(c.what) == "nothing");
    EXPECT_EQ(RegularFile::openForWriting("thing").isOpen(), c.writes);
  }
}

TEST(RegularFile, WritingNeverTruncatesAndExclusiveCreationTakesOnlyAFreeName) {
  test::ScratchDirectory dir;
  test::writeBytes("taken", {1, 2, 3});
  fs::create_symlink("nowhere", "dangling");
  RegularFile kept = RegularFile::openForWriting("taken");
  ASSERT_TRUE(kept.isOpen());
  EXPECT_EQ(kept.size(), 3);
  EXPECT_EQ(fs::file_size("taken"), 3u);
  for (const char* name : {"taken", "dangling"}) {
    const RegularFile claimed = RegularFile::openForWriting(name, /*exclusive=*/true);
    EXPECT_FALSE(claimed.isOpen()) << name;
    EXPECT_EQ(claimed.errorNumber(), EEXIST) << name;
  }
  EXPECT_FALSE(fs::exists("nowhere")) << "a dangling link is not followed to create its target";
  EXPECT_TRUE(RegularFile::openForWriting("free", /*exclusive=*/true).isOpen());
  EXPECT_FALSE(RegularFile::openWithoutFollowing("dangling").isOpen());
}

TEST(RegularFile, AnExclusiveLockKeepsOutEveryOtherOpenUntilItIsClosed) {
  test::ScratchDirectory dir;
  test::writeBytes("locked", {});
  auto first = std::make_unique<RegularFile>(RegularFile::openForReading("locked"));
  RegularFile second = RegularFile::openForReading("locked");
  ASSERT_TRUE(first->tryLockExclusive());
  EXPECT_FALSE(second.tryLockExclusive()) << "another open in the same process";
  const pid_t child = ::fork();
  if (child == 0) {
    RegularFile elsewhere = RegularFile::openForReading("locked");
    ::_exit(elsewhere.tryLockExclusive() ? 1 : 0);
  }
  int status = 0;
  ::waitpid(child, &status, 0);
  EXPECT_EQ(WEXITSTATUS(status), 0) << "an open in another process";
  first.reset();
  EXPECT_TRUE(second.tryLockExclusive());
}

TEST(RegularFile, KnowsWhetherItsNameStillLeadsToIt) {
  test::ScratchDirectory dir;
  test::writeBytes("named", {});
  const RegularFile file = RegularFile::openForReading("named");
  EXPECT_TRUE(file.isNamedBy("named"));
  fs::remove("named");
  EXPECT_FALSE(file.isNamedBy("named"));
  test::writeBytes("named", {});
  EXPECT_FALSE(file.isNamedBy("named")) << "a new file under the old name";
}

}  // namespace
}  // namespace inkfly
