// The standard streams on POSIX systems: a terminal is what isatty says. How
// text is written, as the bytes stand, is in byte_streams_posix.cpp.
#include <sys/ioctl.h>
#include <sys/stat.h>
#include <unistd.h>

#include "platform/console.h"

namespace dat2vlb::detail::platform {
namespace {

int DescriptorOf(StandardStream stream) {
  switch (stream) {
    case StandardStream::kInput: return STDIN_FILENO;
    case StandardStream::kOutput: return STDOUT_FILENO;
    case StandardStream::kError: return STDERR_FILENO;
  }
  // Reached only by a value outside the enumeration; isatty fails on -1, so IsConsole then answers
  // false.
  return -1;
}

}  // namespace

bool IsConsole(StandardStream stream) { return ::isatty(DescriptorOf(stream)) == 1; }

std::optional<ConsoleSize> ConsoleWindowSize() {
  winsize size{};
  // A terminal can answer the request and still report 0 rows or columns. That counts as an
  // unknown size, so a returned size never has a zero dimension.
  if (::ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0 || size.ws_row == 0 || size.ws_col == 0) return std::nullopt;
  return ConsoleSize{size.ws_row, size.ws_col};
}

bool SameDestination(std::FILE* first, std::FILE* second) {
  const int firstFd = ::fileno(first), secondFd = ::fileno(second);
  if (firstFd < 0 || secondFd < 0) return false;
  struct stat firstInfo {
  }, secondInfo{};
  if (::fstat(firstFd, &firstInfo) != 0 || ::fstat(secondFd, &secondInfo) != 0) return false;
  return firstInfo.st_dev == secondInfo.st_dev && firstInfo.st_ino == secondInfo.st_ino;
}

}  // namespace dat2vlb::detail::platform
