#include "app/program_settings.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "app/text_input.h"

namespace dat2vlb {

ConfigurationResult ReadConfiguration(const std::string& path, ProgramSettings& settings, int& osError) {
  TextFileReader reader;
  if (!reader.Open(path)) return ConfigurationResult::kAbsent;
  std::string line;
  if (!reader.ReadLine(line)) line.clear();
  if (reader.failed()) {
    osError = reader.osError();
    return ConfigurationResult::kReadError;
  }
  settings.EphemerisDirectory = line;
  return ConfigurationResult::kRead;
}

}  // namespace dat2vlb
