// A scratch file for the tests of stdio streams, open for reading and
// writing, in a folder of its own that goes with it.
//
// Not std::tmpfile(): under Wine it gives no file at all (a null pointer)
// now and then when other test processes make theirs at the same moment, as
// the parallel runs of the Windows tests do; a folder of a random name that
// only this test creates cannot be taken by another.
#pragma once

#include <cstdio>

#include "support/temp_dir.h"

namespace dat2vlb::testing {

class TempFile {
 public:
  TempFile() : file_(std::fopen(folder_.File("scratch").c_str(), "w+b")) {}
  ~TempFile() {
    if (file_ != nullptr) std::fclose(file_);
  }
  TempFile(const TempFile&) = delete;
  TempFile& operator=(const TempFile&) = delete;

  // Null when the file could not be made.
  std::FILE* get() const { return file_; }

 private:
  TempDir folder_;  // made before the file, removed after it is closed
  std::FILE* file_;
};

}  // namespace dat2vlb::testing
