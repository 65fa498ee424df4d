// A fresh folder of one test's own under the system's temporary folder (its name made unique by
// mkdtemp, so tests running side by side, in one build or several, never share one), removed
// with everything in it on destruction. Made the current folder unless asked to stay, for the
// loaders that look for disk files relative to it (the previous one comes back afterwards).
#pragma once
#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <filesystem>
#include <string>
#include <vector>

class ScratchFolder {
 public:
  enum class Current { kEnter, kStay };
  explicit ScratchFolder(Current current = Current::kEnter) : previous_(std::filesystem::current_path()) {
    std::string pattern = (std::filesystem::temp_directory_path() / "quillon-test-XXXXXX").string();
    if (mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "no scratch folder";
    path_ = pattern;
    entered_ = current == Current::kEnter;
    if (entered_) std::filesystem::current_path(path_);
  }
  ~ScratchFolder() {
    if (entered_) std::filesystem::current_path(previous_);
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  ScratchFolder(const ScratchFolder&) = delete;
  ScratchFolder& operator=(const ScratchFolder&) = delete;
  const std::filesystem::path& Path() const { return path_; }
  std::filesystem::path operator/(const std::string& name) const { return path_ / name; }
  // The names of what the folder holds (hidden ones too), sorted.
  std::vector<std::string> Names() const {
    std::vector<std::string> names;
    for (const auto& entry : std::filesystem::directory_iterator(path_)) names.push_back(entry.path().filename());
    std::sort(names.begin(), names.end());
    return names;
  }

 private:
  std::filesystem::path previous_, path_;
  bool entered_ = false;
};
