#pragma once
// A copy of the shipped resources with the edits made, and an empty data
// folder beside it: for a run of the real program on resources of its own.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/core/Engine.h"
#include "support/TempFolder.h"

namespace apptest {

// In a file below the resources, the first `from` replaced by `to`.
struct Edit {
  std::string file;
  std::string from;
  std::string to;
};

class EditedResources {
 public:
  explicit EditedResources(const std::vector<Edit>& edits) {
    namespace fs = std::filesystem;
    fs::copy(engine::DefaultResourcesPath(), resources(), fs::copy_options::recursive);
    for (const Edit& edit : edits) {
      std::string text;
      {
        std::ifstream in(resources() / edit.file);
        text.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
      }
      const size_t at = text.find(edit.from);
      if (at == std::string::npos) {
        ADD_FAILURE() << edit.file << " holds no '" << edit.from << "'";
        continue;
      }
      text.replace(at, edit.from.size(), edit.to);
      std::ofstream(resources() / edit.file) << text;
    }
    fs::create_directories(data());
  }
  std::filesystem::path resources() const { return folder_.path() / "resources"; }
  std::filesystem::path data() const { return folder_.path() / "data"; }

 private:
  TempFolder folder_;
};

}  // namespace apptest
