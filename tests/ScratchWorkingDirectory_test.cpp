// The game reads and writes "scores/..." relative to the working directory. Unit tests
// run in a fresh empty directory of their own, so that no test can touch a real score
// table or replay, whichever directory the test program was started from.

#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>

#include "support/GameProcess.h"

namespace {

class ScratchWorkingDirectory : public ::testing::Environment {
 public:
  void SetUp() override {
    dir_ = std::make_unique<inkfly::test::TempDir>();
    previous_ = std::filesystem::current_path();
    std::filesystem::current_path(dir_->path());
  }
  void TearDown() override {
    std::filesystem::current_path(previous_);
    dir_.reset();
  }

 private:
  std::unique_ptr<inkfly::test::TempDir> dir_;
  std::filesystem::path previous_;
};

const auto* const registered =
    ::testing::AddGlobalTestEnvironment(new ScratchWorkingDirectory);  // gtest owns it

}  // namespace
