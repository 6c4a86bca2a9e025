/*
 * Creates a uniquely named directory at construction and deletes its tree at destruction.
 */
#include "support/TempDir.h"

#include <stdlib.h>
#include <unistd.h>

#include <stdexcept>
#include <string>

namespace inkfly::test {

namespace fs = std::filesystem;

TempDir::TempDir() : owner_(getpid()) {
  std::string pattern = (fs::temp_directory_path() / "inkfly-test-XXXXXX").string();
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  if (getpid() != owner_) return;
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  fs::remove_all(path_, ignored);
}

}  // namespace inkfly::test
