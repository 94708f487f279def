// The configuration file: any contents give either a directory of at most 67
// characters taken from the first line, or the default.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "app/program_settings.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  static const std::string path = [] {
    char pattern[] = "/tmp/dat2vlb-fuzz-config-XXXXXX";
    const int fd = ::mkstemp(pattern);
    ::close(fd);
    return std::string(pattern);
  }();
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (file == nullptr) return 0;
  std::fwrite(data, 1, size, file);
  std::fclose(file);

  dat2vlb::ProgramSettings settings;
  if (dat2vlb::ReadConfiguration(path, settings).result != dat2vlb::ConfigurationResult::kRead) std::abort();
  const std::string& directory = settings.EphemerisDirectory.str();
  if (directory.size() > 67) std::abort();
  // The directory is the start of the first line, which ends at CR, LF or Ctrl-Z.
  const std::string contents(reinterpret_cast<const char*>(data), size);
  if (contents.compare(0, directory.size(), directory) != 0) std::abort();
  if (directory.find_first_of("\r\n\x1A") != std::string::npos) std::abort();
  return 0;
}
