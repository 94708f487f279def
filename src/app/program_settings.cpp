#include "app/program_settings.h"

#include "app/text_input.h"
#include "bodies/ephemeris_files_lookup.h"
#include "platform/process.h"

namespace dat2vlb {

std::string EphemerisFolder(std::string_view setting, const std::string& executablePath) {
  const std::string folder = DirectoryPrefix(setting);
  if (folder.empty() || platform::IsAbsolutePath(folder)) return folder;
  return platform::FolderOfPath(executablePath) + folder;
}

ConfigurationRead ReadConfiguration(const std::string& path, ProgramSettings& settings) {
  ConfigurationRead read;
  TextFileReader reader;
  // The directory is a path: its bytes are taken as they stand, never
  // converted from another encoding (a leading byte-order mark is skipped).
  if (!reader.Open(path, InputEncoding::kCp866)) return read;
  std::string line;
  if (!reader.ReadLine(line)) line.clear();
  if (reader.Failed()) {
    read.result = ConfigurationResult::kReadError;
    read.osError = reader.OsError();
    return read;
  }
  settings.ephemerisDirectory = line;
  read.result = ConfigurationResult::kRead;
  read.directoryCut = line.size() > decltype(settings.ephemerisDirectory)::kMaxLength;
  return read;
}

}  // namespace dat2vlb
