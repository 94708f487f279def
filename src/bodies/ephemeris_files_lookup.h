// Finding the ephemeris files: a name is matched without regard to letter
// case within its directory, as the files were named on systems that ignore
// case. Where the file system ignores case itself (Windows) the system finds
// the file; elsewhere the names of each directory are read and kept, and read
// again only when the directory has changed.
#pragma once

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "platform/files.h"

namespace dat2vlb::detail {

// The names in a directory as last read, and the stamp of the directory they
// were read at.
struct DirectoryListing {
  std::string path;
  std::optional<platform::DirectoryStamp> stamp;  // none: the directory could not be read
  std::vector<std::string> names;
  // The file search during which the directory was last checked for changes:
  // one search checks each directory once.
  unsigned long long checkedInSearch = 0;
  // How often the names were read (or found unreadable): a file found in the
  // directory is still the answer while this stays as it was.
  unsigned long long readings = 0;
  // At the last check the stamp vouched for the names kept: the directory
  // has not changed since they were read.
  bool vouched = false;
};

// The answer of one search, kept with the readings of the directories it
// looked in: while none of them was read again, the same candidates find the
// same file.
struct FoundFile {
  std::vector<std::string> candidates;
  std::optional<std::string> file;
  std::vector<std::pair<std::string, unsigned long long>> readings;  // directory ("" or "dir/"), its readings
};

// The directories searched for files, kept between searches so that looking
// a file up does not read a whole directory every time, and the answers.
struct FileLookupCache {
  std::vector<DirectoryListing> listings;
  std::vector<FoundFile> found;
  unsigned long long searches = 0;
  // The last answer was that of an earlier search, and the stamps of all the
  // directories looked in vouched for it: the file found is the same file.
  bool lastAnswerVouched = false;
};

// The first of `candidates` that names a regular file, with the file name as
// it is spelt in its directory ("planet.eph" for "PLANET.EPH"). Among several
// spellings of one name the exact one wins, then the smallest, so that the
// choice does not depend on the order of the directory. While the directories
// looked in are unchanged, the answer of an earlier search for the same
// candidates is given again without looking at the files. A search checks
// each directory for changes once; with `newSearch` false the call belongs to
// the search before it (the lookups of one moment share their checks).
std::optional<std::string> FirstExistingFile(FileLookupCache& cache, std::span<const std::string> candidates,
                                             bool newSearch = true);

// True when `path` names a regular file; the file name (after the last "/")
// is matched without regard to letter case within its directory. Where the
// file system ignores case (Windows) the directories on the way do too.
bool FileExists(const std::string& path);

// `directory` with "\" translated to "/" and ending in "/"; empty when it has
// fewer than two characters.
std::string DirectoryPrefix(std::string_view directory);

}  // namespace dat2vlb::detail
