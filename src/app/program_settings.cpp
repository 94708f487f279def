#include "app/program_settings.h"

#include "app/text_input.h"
#include "bodies/ephemeris_files_lookup.h"
#include "platform/process.h"
#include "text/cp866.h"

namespace dat2vlb {

using detail::DirectoryPrefix;
using detail::Utf8Check;

std::string EphemerisFolder(std::string_view setting, const std::string& executablePath) {
  const std::string folder = DirectoryPrefix(setting);
  if (folder.empty() || detail::platform::IsAbsolutePath(folder)) return folder;
  return detail::platform::FolderOfPath(executablePath) + folder;
}

ConfigurationRead ReadConfiguration(const std::string& path, ProgramSettings& settings) {
  ConfigurationRead read;
  TextFileReader reader;
  // The directory is a path: its bytes are read as they stand (a leading
  // byte-order mark is skipped), then taken as UTF-8, the encoding of names
  // inside the program, where they are valid UTF-8, and otherwise as text of
  // the system's ANSI code page (what Notepad writes on a Russian Windows:
  // CP1251); on POSIX such bytes stay as they are.
  if (!reader.Open(path, InputEncoding::kCp866)) return read;
  std::string line;
  if (!reader.ReadLine(line)) line.clear();
  if (reader.Failed()) {
    read.result = ConfigurationResult::kReadError;
    read.osError = reader.OsError();
    return read;
  }
  Utf8Check check;
  check.Feed(line);
  if (!check.Valid()) line = detail::platform::Utf8FromAnsiCodePage(line);
  settings.ephemerisDirectory = line;
  read.result = ConfigurationResult::kRead;
  read.directoryCut = line.size() > decltype(settings.ephemerisDirectory)::kMaxLength;
  return read;
}

}  // namespace dat2vlb
