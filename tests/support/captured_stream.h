// A C stream for code that writes to a FILE*, read back by the test. It is a
// binary file in a temporary directory, so that it behaves alike on every
// system (no line-end translation, no size limit).
#pragma once

#include <cstdio>
#include <string>

#include "support/run_program.h"
#include "support/temp_dir.h"

namespace dat2vlb::testing {

class CapturedStream {
 public:
  CapturedStream() : stream_(std::fopen(dir_.File("captured").c_str(), "w+b")) {}
  ~CapturedStream() {
    if (stream_ != nullptr) std::fclose(stream_);
  }
  CapturedStream(const CapturedStream&) = delete;
  CapturedStream& operator=(const CapturedStream&) = delete;

  std::FILE* get() const { return stream_; }

  // Everything written so far.
  std::string Text() const {
    std::fflush(stream_);
    return Slurp(dir_.File("captured"));
  }

 private:
  TempDir dir_;
  std::FILE* stream_;
};

}  // namespace dat2vlb::testing
