// vlbdump when the memory runs out: wherever an allocation fails, the run
// ends with one line on standard error and its own exit code.
//
// This file replaces the global operator new of the test program with one
// that can be told to fail once, at the n-th allocation from now; untold, it
// is plain malloc.
#include <gtest/gtest.h>

#include <cstdlib>
#include <new>
#include <sstream>
#include <streambuf>

#include "app/vlbdump.h"
#include "support/library_image.h"
#include "support/temp_dir.h"

namespace {

long gAllocationsUntilFailure = 0;  // 0: never fail
long gAllocationsCounted = 0;

}  // namespace

void* operator new(std::size_t size) {
  ++gAllocationsCounted;
  if (gAllocationsUntilFailure > 0 && --gAllocationsUntilFailure == 0) throw std::bad_alloc();
  if (void* memory = std::malloc(size == 0 ? 1 : size)) return memory;
  throw std::bad_alloc();
}
// The replaced operator new takes its memory from malloc, so free is the
// matching release (GCC cannot see that a replacement is one).
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wmismatched-new-delete"
#endif
void operator delete(void* memory) noexcept { std::free(memory); }
void operator delete(void* memory, std::size_t) noexcept { std::free(memory); }
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

namespace dat2vlb {
namespace {

// Standard output as a file gives it: a buffer of its own that never
// allocates (what is written is only counted).
class CountingBuffer : public std::streambuf {
 public:
  std::size_t written = 0;

 protected:
  int_type overflow(int_type c) override {
    ++written;
    return c;
  }
  std::streamsize xsputn(const char*, std::streamsize count) override {
    written += static_cast<std::size_t>(count);
    return count;
  }
};

TEST(VlbdumpOutOfMemory, EveryFailedAllocationEndsTheRunWithItsExitCode) {
  const testing::TempDir dir;
  const std::string path = dir.File("charts.vlb");
  testing::WriteBytes(path, testing::LibraryBytes("Charts", {testing::SampleRecord("Anna", 35489, 27000, 0.1),
                                                             testing::SampleRecord("Boris", 51544, 0, 0.2)}));
  for (const char* form : {"--json", "--csv", "--no-glyphs"}) {
    const std::vector<std::string> arguments = {path, form, "-n", "a"};
    CountingBuffer whole;
    std::ostream wholeOut(&whole);
    std::ostringstream wholeErr;
    gAllocationsCounted = 0;
    ASSERT_EQ(RunVlbdump(arguments, wholeOut, wholeErr, ConsoleEncoding::kUtf8), kVlbdumpOk) << wholeErr.str();
    const long allocations = gAllocationsCounted;
    ASSERT_GT(allocations, 10) << form;

    // A run makes fewer allocations than the first (which also sets up the
    // library's caches): the loop ends at the first failure that no longer
    // comes, and that run is a whole one.
    for (long n = 1; n <= allocations; ++n) {
      CountingBuffer buffer;
      std::ostream out(&buffer);
      std::ostringstream err;
      gAllocationsUntilFailure = n;
      const int code = RunVlbdump(arguments, out, err, ConsoleEncoding::kUtf8);
      const bool failed = gAllocationsUntilFailure == 0;
      gAllocationsUntilFailure = 0;
      if (!failed) {
        EXPECT_EQ(code, kVlbdumpOk) << form;
        EXPECT_EQ(buffer.written, whole.written) << form;
        EXPECT_GT(n, 10) << form;
        break;
      }
      ASSERT_EQ(code, kVlbdumpOutOfMemory) << form << ", allocation " << n << " of " << allocations;
      ASSERT_EQ(err.str(), "vlbdump: out of memory\n") << form << ", allocation " << n;
      ASSERT_LT(buffer.written, whole.written) << form << ", allocation " << n;
    }
  }
}

}  // namespace
}  // namespace dat2vlb
