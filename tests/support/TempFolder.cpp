/*
 * Ties a new, uniquely named temporary folder to an object's lifetime.
 */
#include "support/TempFolder.h"

#include <stdlib.h>

#include <stdexcept>
#include <string>
#include <system_error>

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "shooter-test-XXXXXX").string();
  if (!mkdtemp(pattern.data())) throw std::runtime_error("cannot make a temporary folder");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // Takes the error here, since an exception leaving a destructor would terminate the test.
  std::error_code error;
  std::filesystem::remove_all(path_, error);
}
