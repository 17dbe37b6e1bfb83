/*
 * Creates a uniquely named temporary directory and deletes the whole tree when the object goes.
 */
#include "tests/support/TempDir.hpp"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>

TempDir::TempDir() {
  std::string pattern = (std::filesystem::temp_directory_path() / "riddlet-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempDir::~TempDir() {
  std::error_code ec;
  // The error-code overload reports a failed removal in `ec` instead of throwing from the
  // destructor.
  std::filesystem::remove_all(path_, ec);
}
