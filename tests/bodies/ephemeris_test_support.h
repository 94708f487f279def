// Working directories for the ephemeris-file tests: the reader looks for its
// files in the current directory first.
#pragma once

#include <gtest/gtest.h>
#include <stdlib.h>

#include <filesystem>
#include <optional>
#include <string>

namespace dat2vlb::testing {

// Makes `directory` the current directory until destroyed.
class CurrentDirectoryGuard {
 public:
  explicit CurrentDirectoryGuard(const std::filesystem::path& directory)
      : previous_(std::filesystem::current_path()) {
    std::filesystem::current_path(directory);
  }
  ~CurrentDirectoryGuard() { std::filesystem::current_path(previous_); }
  CurrentDirectoryGuard(const CurrentDirectoryGuard&) = delete;
  CurrentDirectoryGuard& operator=(const CurrentDirectoryGuard&) = delete;

 private:
  std::filesystem::path previous_;
};

// A fresh empty directory that is the current directory while the object
// lives, and is removed afterwards.
class ScratchDirectory {
 public:
  ScratchDirectory() : path_(MakeDirectory()) { guard_.emplace(path_); }
  ~ScratchDirectory() {
    guard_.reset();
    std::error_code ignored;
    std::filesystem::remove_all(path_, ignored);
  }
  const std::filesystem::path& path() const { return path_; }

 private:
  static std::filesystem::path MakeDirectory() {
    std::string pattern = (std::filesystem::temp_directory_path() / "dat2vlb-ephem-XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) ADD_FAILURE() << "cannot create " << pattern;
    return pattern;
  }
  std::filesystem::path path_;
  std::optional<CurrentDirectoryGuard> guard_;
};

}  // namespace dat2vlb::testing
