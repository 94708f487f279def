// The configuration file: any contents give the directory of the first line,
// cut to 67 characters (and the cut reported), whatever the rest holds.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/program_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  // The configuration file of this run, removed at its end (a plain array:
  // it outlives every exit handler).
  static char pattern[] = "/tmp/dat2vlb-fuzz-config-XXXXXX";
  static const std::string kPath = [] {
    const int fd = ::mkstemp(pattern);
    if (fd < 0) std::abort();
    ::close(fd);
    std::atexit([] { std::remove(pattern); });
    return std::string(pattern);
  }();
  std::FILE* file = std::fopen(kPath.c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  dat2vlb::ProgramSettings settings;
  const dat2vlb::ConfigurationRead read = dat2vlb::ReadConfiguration(kPath, settings);
  if (read.result != dat2vlb::ConfigurationResult::kRead) std::abort();
  // The directory is the first line, which ends at CR, LF or Ctrl-Z, cut to
  // 67 characters, and the cut is reported.
  // A leading UTF-8 byte-order mark is not part of it.
  std::string contents(reinterpret_cast<const char*>(data), size);
  if (contents.starts_with("\xEF\xBB\xBF")) contents.erase(0, 3);
  const std::string firstLine = contents.substr(0, contents.find_first_of(std::string("\r\n\x1A", 3)));
  if (settings.ephemerisDirectory.String() != firstLine.substr(0, 67)) std::abort();
  if (read.directoryCut != (firstLine.size() > 67)) std::abort();
  return 0;
}
