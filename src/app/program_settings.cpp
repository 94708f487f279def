#include "app/program_settings.h"

#include "app/text_input.h"

namespace dat2vlb {

ConfigurationRead ReadConfiguration(const std::string& path, ProgramSettings& settings) {
  ConfigurationRead read;
  TextFileReader reader;
  if (!reader.Open(path)) return read;
  std::string line;
  if (!reader.ReadLine(line)) line.clear();
  if (reader.failed()) {
    read.result = ConfigurationResult::kReadError;
    read.osError = reader.osError();
    return read;
  }
  settings.EphemerisDirectory = line;
  read.result = ConfigurationResult::kRead;
  read.directoryCut = line.size() > decltype(settings.EphemerisDirectory)::kMaxLength;
  return read;
}

}  // namespace dat2vlb
